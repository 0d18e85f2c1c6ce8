#pragma once
// Where a renderer text sits relative to its point.

#include <cstdint>

namespace qv::graphics {

enum class TextAlign : std::int32_t {
  BaselineLeft = 0,
  BaselineCentre = 1,
  BaselineRight = 2,
  TopLeft = 3,
  TopCentre = 4,
  TopRight = 5,
};

}  // namespace qv::graphics
