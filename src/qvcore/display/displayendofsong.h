#pragma once
// The bar line of the end of the song: a thin bar, then a thick one, on the first stave of a system
// or on a further one.

#include "qvcore/display/displaybarline.h"

namespace qv {

class DisplayEndOfSong final : public DisplayBarLine {
 public:
  using DisplayBarLine::DisplayBarLine;
};

}  // namespace qv
