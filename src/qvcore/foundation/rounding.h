#pragma once
// Rounding a computed coordinate to whole units, halves away from zero.

#include <cmath>

namespace qv {

[[nodiscard]] inline int RoundHalfAway(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace qv
