#pragma once
// The marker of a pitch-wheel event, labelled "PW" whatever its data.

#include "qvcore/display/displayevent.h"

namespace qv {

class DisplayPitchWheel final : public DisplayEvent {
 public:
  using DisplayEvent::DisplayEvent;

  [[nodiscard]] std::string GetLabel() const override { return "PW"; }
};

}  // namespace qv
