#pragma once
// What the "System Exclusive" dialog edits: the position, the message bytes as text
// ("0xf0;0x41;0xf7") and the track.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct SysExArgs {
  std::string position;
  std::string message;
  ComboData tracks;

  bool operator==(const SysExArgs&) const = default;
};

}  // namespace qv::records
