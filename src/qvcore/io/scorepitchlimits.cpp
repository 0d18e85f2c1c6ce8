/*
 * Reads the lowest and highest pitch of a score from the configuration and spells the two as note
 * names.
 */
#include "qvcore/io/scorepitchlimits.h"

#include <fmt/format.h>

#include <string_view>

#include "qvcore/foundation/iconfig.h"

namespace qv {
namespace {

// Step 35 is C4; steps below 0 count on downwards.
std::string ScoreStepName(std::int32_t step) {
  constexpr std::int32_t kLetters = 7;
  constexpr std::string_view kNames = "CDEFGAB";
  // Taking off 6 makes truncating division round down below zero: step -1 gives octave -1 and
  // letter 6 (B-2), step 10 octave 1 and letter 3 (F0).
  const std::int32_t octave = (step >= 0 ? step : step - (kLetters - 1)) / kLetters;
  const std::int32_t letter = step - octave * kLetters;
  return fmt::format("{}{}", kNames[static_cast<std::size_t>(letter)], octave - 1);
}

}  // namespace

ScorePitchLimits ScorePitchLimits::Of(const IConfig& config) {
  return {config.GetInt32("Limits.LowestPitch", kDefaultLowest),
          config.GetInt32("Limits.HighestPitch", kDefaultHighest)};
}

std::string ScorePitchLimits::Named() const {
  return fmt::format("{} to {}", ScoreStepName(lowest), ScoreStepName(highest));
}

}  // namespace qv
