#pragma once
// The note pitches a score file keeps: diatonic steps (35 is middle C) from
// Limits.LowestPitch to Limits.HighestPitch. The reader drops a note outside them, so the
// writer refuses to save one and the editing dialogs refuse to make one.

#include <cstdint>
#include <string>

namespace qv {

class IConfig;

struct ScorePitchLimits {
  static constexpr std::int32_t kDefaultLowest = 10;
  static constexpr std::int32_t kDefaultHighest = 75;

  std::int32_t lowest = kDefaultLowest;
  std::int32_t highest = kDefaultHighest;

  [[nodiscard]] static ScorePitchLimits Of(const IConfig& config);
  [[nodiscard]] bool Contains(std::int32_t step) const { return step >= lowest && step <= highest; }
  // "F0 to A9": the range as a musician names it, octave 4 from middle C.
  [[nodiscard]] std::string Named() const;
};

}  // namespace qv
