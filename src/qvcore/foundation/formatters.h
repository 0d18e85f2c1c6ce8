#pragma once
// Text helpers for positions, rulers and the time-signature tool's value. The value types
// carry their own fmt formatters (geometry.h, error.h, barbeattick.h); these build strings
// for the user interface from them.

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "qvcore/foundation/barbeattick.h"

namespace qv {

class Ruler;

// One bar:beat:tick value through a caller's format string (the callers pass "{}").
// Throws fmt::format_error for a malformed format string.
[[nodiscard]] inline std::string FormatBarBeatTick(std::string_view format,
                                                   const BarBeatTick& value) {
  return fmt::format(fmt::runtime(format), value);
}

// An int-valued position (tick, pitch, step ...) as its plain decimal text.
[[nodiscard]] inline std::string FormatPositionValue(std::int32_t value) {
  return fmt::format("{0}", value);
}

// The ruler's own text form, "(tick {start}, {end} y {top}, {bottom})"; the ruler's header
// supplies its fmt formatter.
template <std::same_as<Ruler> R>
[[nodiscard]] std::string RulerToString(const R& ruler) {
  return fmt::format("{}", ruler);
}

// The time-signature tool's value as stored in the tool properties: "3/4;0".
[[nodiscard]] inline std::string TimeSigValueToString(std::int32_t numerator,
                                                      std::int32_t denominator,
                                                      bool isAlternateDisplay) {
  return fmt::format("{}/{};{}", numerator, denominator, isAlternateDisplay ? 1 : 0);
}

}  // namespace qv
