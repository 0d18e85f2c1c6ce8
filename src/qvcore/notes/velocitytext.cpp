/*
 * Turns typed velocity text into a kind with two numbers, then applies that to one note at a time.
 * The first character picks the branch: a leading sign means a change or a signed ramp, anything
 * else a plain value or ramp.
 */
#include "qvcore/notes/velocitytext.h"

#include <algorithm>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {
namespace {

constexpr std::string_view kSigns = "+-";
constexpr std::string_view kRampSeparators = "+-:|/\\, ";
constexpr std::int64_t kMaxVelocity = 127;

}  // namespace

VelocityText ParseVelocityText(std::string_view text) {
  if (text.empty()) return {};
  if (text.front() != '+' && text.front() != '-') {
    // "40-100" is cut at index 2 into 40 and 100.
    const std::size_t cut = text.find_first_of(kSigns);
    if (cut == std::string_view::npos) {
      const std::int32_t value = StringToInt(text);
      return {VelocityText::kValue, value, value};
    }
    return {VelocityText::kRamp, StringToInt(text.substr(0, cut)),
            StringToInt(text.substr(cut + 1))};
  }
  // The search starts at 1 to pass the leading sign, which is not part of the first number:
  // "+40:100" is cut at 3 and gives 40 and 100.
  const std::size_t cut = text.find_first_of(kRampSeparators, 1);
  if (cut == std::string_view::npos) {
    const std::int32_t magnitude = StringToInt(text.substr(1));
    const std::int32_t change = text.front() == '-' ? -magnitude : magnitude;
    return {VelocityText::kChange, change, change};
  }
  return {VelocityText::kSignedRamp, StringToInt(text.substr(1, cut - 1)),
          StringToInt(text.substr(cut + 1))};
}

std::int32_t ApplyVelocityText(const VelocityText& text, std::int32_t current, Tick tick, Tick lo,
                               Tick hi) {
  // This start value already serves a plain value and a ramp over one tick.
  std::int64_t velocity = text.first;
  if (text.kind == VelocityText::kChange) {
    velocity = std::int64_t{current} + text.first;
  } else if ((text.kind == VelocityText::kRamp || text.kind == VelocityText::kSignedRamp) &&
             hi != lo) {
    // A ramp of 40 to 100 over ticks 0 to 480 gives 40 + 60 × 240 / 480 = 70 at tick 240. The
    // 64-bit terms keep the product from overflowing, and hi != lo guards the divisor.
    velocity = text.first + (std::int64_t{text.second} - text.first) * (std::int64_t{tick} - lo) /
                                (std::int64_t{hi} - lo);
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(velocity, 0, kMaxVelocity));
}

}  // namespace qv
