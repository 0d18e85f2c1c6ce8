#pragma once
// The note pitches a score file keeps: diatonic steps (35 is middle C) from
// Limits.LowestPitch to Limits.HighestPitch. The reader drops a note outside them, so the
// writer refuses to save one, and every edit that makes or moves a note keeps it within them:
// a dialog refuses its OK, a drag stops at the limit, a recorded key outside them is left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class IConfig;

struct ScorePitchLimits {
  static constexpr std::int32_t kDefaultLowest = 10;
  static constexpr std::int32_t kDefaultHighest = 75;

  std::int32_t lowest = kDefaultLowest;
  std::int32_t highest = kDefaultHighest;

  [[nodiscard]] static ScorePitchLimits Of(const IConfig& config);
  [[nodiscard]] bool Contains(std::int64_t step) const { return step >= lowest && step <= highest; }
  // "F0 to A9": the range as a musician names it, octave 4 from middle C.
  [[nodiscard]] std::string Named() const;
  // The part of a shift of notes spanning the steps lowest..highest that keeps them within
  // the limits: the group stops where its first note reaches a limit, and moves no further
  // towards a limit it already lies beyond.
  [[nodiscard]] std::int32_t Fitted(std::int32_t shift, std::int32_t lowestStep,
                                    std::int32_t highestStep) const;
  // "{change} would move {notes} of the selected notes outside the pitches a score keeps
  // (F0 to A9)."
  [[nodiscard]] std::string MovesOutside(std::string_view change, std::size_t notes) const;
  // "The note C-1 lies outside the pitches a score keeps (F0 to A9)."
  [[nodiscard]] std::string NoteOutside(std::int64_t step) const;
};

// A step by its letter and scientific octave, without accidental: 35 is "C4", 3 "F-1".
[[nodiscard]] std::string StepName(std::int64_t step);

}  // namespace qv
