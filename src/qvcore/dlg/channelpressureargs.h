#pragma once
// What the "Channel Pressure" dialog edits: the position as bar:beat:tick, the pressure as a
// byte text and the track.

#include <string>

#include "qvcore/dlg/combodata.h"

namespace qv::dlg {

struct ChannelPressureArgs {
  std::string position;
  std::string pressure;
  ComboData tracks;
};

}  // namespace qv::dlg
