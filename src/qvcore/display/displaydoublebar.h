#pragma once
// The bar line of a double bar: two thin bars, on the first stave of a system or on a further one.

#include "qvcore/display/displaybarline.h"

namespace qv {

class DisplayDoubleBar final : public DisplayBarLine {
 public:
  using DisplayBarLine::DisplayBarLine;
};

}  // namespace qv
