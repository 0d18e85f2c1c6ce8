#pragma once
// A piece of the pedal line.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/pedalregion.h"

namespace qv {

class DisplayPedalRegion final : public DisplayRegion<PedalRegion> {
 public:
  using DisplayRegion<PedalRegion>::DisplayRegion;
};

}  // namespace qv
