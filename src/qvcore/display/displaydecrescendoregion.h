#pragma once
// A piece of the decrescendo hairpin.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/decrescendoregion.h"

namespace qv {

class DisplayDecrescendoRegion final : public DisplayRegion<DecrescendoRegion> {
 public:
  using DisplayRegion<DecrescendoRegion>::DisplayRegion;
};

}  // namespace qv
