#pragma once
// The marker of a channel-pressure event, labelled "CP" whatever its data.

#include "qvcore/display/displayevent.h"

namespace qv {

class DisplayChannelPressure final : public DisplayEvent {
 public:
  using DisplayEvent::DisplayEvent;

  [[nodiscard]] std::string GetLabel() const override { return "CP"; }
};

}  // namespace qv
