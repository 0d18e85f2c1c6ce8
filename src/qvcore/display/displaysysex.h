#pragma once
// The marker of a system-exclusive event, labelled "SX" whatever its data.

#include "qvcore/display/displayevent.h"

namespace qv {

class DisplaySysEx final : public DisplayEvent {
 public:
  using DisplayEvent::DisplayEvent;

  [[nodiscard]] std::string GetLabel() const override { return "SX"; }
};

}  // namespace qv
