#pragma once
// A stored pitch as a diatonic step with its accidental code: step = octave × 7 + letter
// (0..6 = C..B), 35 = middle C, -1 = no pitch; accidental 1 means "as the key signature says".

#include <cstdint>

namespace qv {

struct NotePitch {
  static constexpr std::int32_t kMiddleC = 35;
  static constexpr std::int32_t kNoPitch = -1;
  static constexpr std::int32_t kAccidentalNone = 1;

  std::int32_t step = kNoPitch;
  std::int32_t accidental = kAccidentalNone;

  bool operator==(const NotePitch&) const = default;
};

}  // namespace qv
