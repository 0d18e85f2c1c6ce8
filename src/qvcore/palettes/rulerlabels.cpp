/*
 * Turns a tick into ruler text by finding the bar that holds it in the song's globals list, with
 * the counting from the constructor passed along. Labels in the header calls these methods mark by
 * mark and draws nothing for a division where BeatLabel returns nothing.
 */
#include "qvcore/palettes/rulerlabels.h"

#include <fmt/format.h>

#include "qvcore/model/timesigutils.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

RulerLabels::RulerLabels(const IQVContext& context, RulerCounting counting)
    : context_(context), counting_(counting) {}

std::optional<std::string> RulerLabels::BeatLabel(Tick tick) const {
  const auto& globals = context_.GetSong()->GetGlobalsList();
  namespace T = bl::TimeSigUtils;
  const Bar bar =
      T::BarForTick(globals, tick, counting_.crotchet, counting_.numerator, counting_.denominator);
  const Tick barStart =
      T::TickForBar(globals, bar, counting_.crotchet, counting_.numerator, counting_.denominator);
  const Tick beat = T::BeatLengthForTick(globals, tick, counting_.crotchet, counting_.denominator);
  const Tick offset = tick - barStart;
  if (offset % beat != 0) return std::nullopt;
  // With a beat of 240 ticks, an offset of 480 gives 480 / 240 + 1 = 3, while an offset of 120 has
  // already returned nothing.
  return fmt::format("{}", offset / beat + 1);
}

std::string RulerLabels::BarLabel(Tick tick) const {
  const Bar bar =
      bl::TimeSigUtils::BarForTick(context_.GetSong()->GetGlobalsList(), tick, counting_.crotchet,
                                   counting_.numerator, counting_.denominator);
  return fmt::format("{}", bar + 1);
}

}  // namespace qv
