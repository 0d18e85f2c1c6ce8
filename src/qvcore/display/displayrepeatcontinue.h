#pragma once
// A piece of the continued volta bracket.

#include "qvcore/display/displayregion.h"
#include "qvcore/events/repeatcontinue.h"

namespace qv {

class DisplayRepeatContinue final : public DisplayRegion<RepeatContinue> {
 public:
  using DisplayRegion<RepeatContinue>::DisplayRegion;
};

}  // namespace qv
