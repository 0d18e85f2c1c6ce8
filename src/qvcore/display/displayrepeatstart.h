#pragma once
// The bar line of the start of a repeat: a thick bar, a thin one, then two dots, on the first stave
// of a system or on a further one.

#include "qvcore/display/displaybarline.h"

namespace qv {

class DisplayRepeatStart final : public DisplayBarLine {
 public:
  using DisplayBarLine::DisplayBarLine;
};

}  // namespace qv
