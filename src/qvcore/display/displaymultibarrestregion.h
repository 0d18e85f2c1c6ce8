#pragma once
// A piece of the multi-bar rest.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/multibarrestregion.h"

namespace qv {

class DisplayMultiBarRestRegion final : public DisplayRegion<MultiBarRestRegion> {
 public:
  using DisplayRegion<MultiBarRestRegion>::DisplayRegion;
};

}  // namespace qv
