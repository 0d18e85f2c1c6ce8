#pragma once
// What the "MIDI Event" dialog edits: the position, the controller value as a byte text, the
// track and the controller, chosen by name.

#include <string>

#include "qvcore/dlg/combodata.h"

namespace qv::dlg {

struct MidiEventArgs {
  std::string position;
  std::string value;
  ComboData tracks;
  ComboData events;  // the 128 controller names
};

}  // namespace qv::dlg
