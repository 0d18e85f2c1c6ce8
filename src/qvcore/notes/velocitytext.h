#pragma once
// The velocity text typed for one or more notes: a value ("64"), a change ("+10", "-5") or a
// ramp over the selection ("40-100", "+40:100").

#include <cstdint>
#include <string_view>

#include "qvcore/foundation/types.h"

namespace qv {

struct VelocityText {
  static constexpr std::int32_t kValue = 0;       // first is the velocity
  static constexpr std::int32_t kChange = 1;      // first is added to the velocity
  static constexpr std::int32_t kRamp = 2;        // "first-second" or "first+second"
  static constexpr std::int32_t kSignedRamp = 3;  // "+first:second" and the like

  std::int32_t kind = kValue;
  std::int32_t first = 0;
  std::int32_t second = 0;
  bool operator==(const VelocityText&) const = default;
};

// Splits the text; numbers that cannot be read count as 0.
[[nodiscard]] VelocityText ParseVelocityText(std::string_view text);

// The velocity a parsed text gives a note at `tick` whose velocity is `current`, with the
// selection spanning lo..hi. A ramp over one tick (hi = lo) gives its first value. The result
// is clamped to 0..127.
[[nodiscard]] std::int32_t ApplyVelocityText(const VelocityText& text, std::int32_t current,
                                             Tick tick, Tick lo, Tick hi);

}  // namespace qv
