#pragma once
// A piece of the octave-up line.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/highoctaveregion.h"

namespace qv {

class DisplayHighOctaveRegion final : public DisplayRegion<HighOctaveRegion> {
 public:
  using DisplayRegion<HighOctaveRegion>::DisplayRegion;
};

}  // namespace qv
