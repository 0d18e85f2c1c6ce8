/*
 * Reads the configured pitch range, trims shifts of notes to it and words the refusals; both
 * messages name steps through StepName, so a note and the limits read alike.
 */
#include "qvcore/notes/scorepitchlimits.h"

#include <fmt/format.h>

#include <algorithm>

#include "qvcore/foundation/iconfig.h"

namespace qv {

// Step 35 is C4; steps below 0 count on downwards.
std::string StepName(std::int64_t step) {
  constexpr std::int64_t kLetters = 7;
  constexpr std::string_view kNames = "CDEFGAB";
  // Rounds down for negative steps too, which keeps the letter index within 0 to 6: step -1 gives
  // octave -1 and letter 6, named B-2.
  const std::int64_t octave = (step >= 0 ? step : step - (kLetters - 1)) / kLetters;
  const std::int64_t letter = step - octave * kLetters;
  return fmt::format("{}{}", kNames[static_cast<std::size_t>(letter)], octave - 1);
}

ScorePitchLimits ScorePitchLimits::Of(const IConfig& config) {
  return {config.GetInt32("Limits.LowestPitch", kDefaultLowest),
          config.GetInt32("Limits.HighestPitch", kDefaultHighest)};
}

std::string ScorePitchLimits::Named() const {
  return fmt::format("{} to {}", StepName(lowest), StepName(highest));
}

std::int32_t ScorePitchLimits::Fitted(std::int32_t shift, std::int32_t lowestStep,
                                      std::int32_t highestStep) const {
  // With highest 75, a group whose top step is 73 shifted by 5 moves 2; with its top at 78 the
  // inner max gives 0, not a pull back down.
  if (shift > 0) return std::min(shift, std::max(0, highest - highestStep));
  return std::max(shift, std::min(0, lowest - lowestStep));
}

std::string ScorePitchLimits::MovesOutside(std::string_view change, std::size_t notes) const {
  return fmt::format(
      "{} would move {} of the selected notes outside the pitches a score keeps ({}).", change,
      notes, Named());
}

std::string ScorePitchLimits::NoteOutside(std::int64_t step) const {
  return fmt::format("The note {} lies outside the pitches a score keeps ({}).", StepName(step),
                     Named());
}

}  // namespace qv
