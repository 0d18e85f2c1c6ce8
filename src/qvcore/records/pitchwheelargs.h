#pragma once
// What the "Pitch Wheel" dialog edits: the position, the two data bytes as texts, the track,
// and the number base the texts are read in.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct PitchWheelArgs {
  std::string position;
  std::string data1;
  std::string data2;
  ComboData tracks;
  int numberBase = 0;  // as the bytes are read: 16, or 0 for decimal or 0x

  bool operator==(const PitchWheelArgs&) const = default;
};

}  // namespace qv::records
