#pragma once
// A piece of the crescendo hairpin.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/crescendoregion.h"

namespace qv {

class DisplayCrescendoRegion final : public DisplayRegion<CrescendoRegion> {
 public:
  using DisplayRegion<CrescendoRegion>::DisplayRegion;
};

}  // namespace qv
