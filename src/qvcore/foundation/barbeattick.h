#pragma once
// A position or distance as bar, beat and tick. Bar and beat count from 0 in storage; the text
// form "{bar}:{beat}:{tick}" shows them from 1 when the value is marked one-based, and a relative
// value (an offset, not a position) is written with a leading "+".

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "qvcore/foundation/geometry.h"

namespace qv {

struct BarBeatTick {
  static constexpr std::int32_t kOneBased = 1;

  std::int32_t bar = 0;   // from 0
  std::int32_t beat = 0;  // from 0 within the bar
  std::int32_t tick = 0;  // ticks after the beat
  bool relative = false;
  std::int32_t oneBased = 0;  // kOneBased: text forms show bar and beat counted from 1

  // Field by field; the sum is a position (not relative) with the left operand's one-based mark.
  // A field sum beyond 32 bits stops at the nearest limit, so a typed offset never wraps.
  [[nodiscard]] BarBeatTick operator+(const BarBeatTick& other) const {
    return {Sum(bar, other.bar), Sum(beat, other.beat), Sum(tick, other.tick), false, oneBased};
  }
  // The same sum for a typed offset: empty when a field leaves 32 bits.
  [[nodiscard]] std::optional<BarBeatTick> CheckedSum(const BarBeatTick& other) const {
    const BarBeatTick sum = *this + other;
    const bool exact = std::int64_t{bar} + other.bar == sum.bar &&
                       std::int64_t{beat} + other.beat == sum.beat &&
                       std::int64_t{tick} + other.tick == sum.tick;
    return exact ? std::optional{sum} : std::nullopt;
  }
  [[nodiscard]] bool IsZero() const { return bar == 0 && beat == 0 && tick == 0; }

  bool operator==(const BarBeatTick&) const = default;

 private:
  static std::int32_t Sum(std::int32_t a, std::int32_t b) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{a} + b, Limits::min(), Limits::max()));
  }
};

}  // namespace qv

template <>
struct fmt::formatter<qv::BarBeatTick> : qv::detail::IgnoreSpecFormatter {
  auto format(const qv::BarBeatTick& value, fmt::format_context& ctx) const {
    const std::int64_t shown = value.oneBased == qv::BarBeatTick::kOneBased ? 1 : 0;
    return fmt::format_to(ctx.out(), "{}{}:{}:{}", value.relative ? "+" : "", value.bar + shown,
                          value.beat + shown, value.tick);
  }
};
