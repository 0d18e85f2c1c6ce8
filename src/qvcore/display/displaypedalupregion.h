#pragma once
// A piece of the pedal-up line.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/pedalupregion.h"

namespace qv {

class DisplayPedalUpRegion final : public DisplayRegion<PedalUpRegion> {
 public:
  using DisplayRegion<PedalUpRegion>::DisplayRegion;
};

}  // namespace qv
