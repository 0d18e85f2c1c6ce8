#pragma once
// What the "MIDI Event" dialog edits: the position, the controller value as a byte text, the
// track and the controller, chosen by name, and the number base the value is read in.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct MidiEventArgs {
  std::string position;
  std::string value;
  ComboData tracks;
  ComboData events;    // the 128 controller names
  int numberBase = 0;  // as the value is read: 16, or 0 for decimal or 0x

  bool operator==(const MidiEventArgs&) const = default;
};

}  // namespace qv::records
