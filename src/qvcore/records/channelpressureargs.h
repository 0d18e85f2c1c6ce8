#pragma once
// What the "Channel Pressure" dialog edits: the position as bar:beat:tick, the pressure as a
// byte text and the track, and the number base the text is read in.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct ChannelPressureArgs {
  std::string position;
  std::string pressure;
  ComboData tracks;
  int numberBase = 0;  // as the pressure is read: 16, or 0 for decimal or 0x

  bool operator==(const ChannelPressureArgs&) const = default;
};

}  // namespace qv::records
