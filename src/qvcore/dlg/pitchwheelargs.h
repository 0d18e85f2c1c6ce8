#pragma once
// What the "Pitch Wheel" dialog edits: the position, the two data bytes as texts, the track.

#include <string>

#include "qvcore/dlg/combodata.h"

namespace qv::dlg {

struct PitchWheelArgs {
  std::string position;
  std::string data1;
  std::string data2;
  ComboData tracks;
};

}  // namespace qv::dlg
