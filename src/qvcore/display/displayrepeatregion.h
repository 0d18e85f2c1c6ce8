#pragma once
// A piece of the volta bracket.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/repeatregion.h"

namespace qv {

class DisplayRepeatRegion final : public DisplayRegion<RepeatRegion> {
 public:
  using DisplayRegion<RepeatRegion>::DisplayRegion;
};

}  // namespace qv
