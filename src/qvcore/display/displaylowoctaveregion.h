#pragma once
// A piece of the octave-down line.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/lowoctaveregion.h"

namespace qv {

class DisplayLowOctaveRegion final : public DisplayRegion<LowOctaveRegion> {
 public:
  using DisplayRegion<LowOctaveRegion>::DisplayRegion;
};

}  // namespace qv
