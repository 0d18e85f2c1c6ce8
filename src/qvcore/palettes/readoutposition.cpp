/*
 * Converts between ticks and the bar:beat:tick text of the readout. Both directions use the song's
 * globals list, its crotchet duration and the context's default meter, so a shown position reads
 * back under the same time map.
 */
#include "qvcore/palettes/readoutposition.h"

#include <fmt/format.h>

#include <cstdint>

#include "qvcore/model/parseposition.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

std::string FormatPosition(const BarBeatTick& position) {
  // The record stores bar and beat from zero and only flags how to show them: bar 2, beat 1, tick
  // 0 becomes "3:2:0" when counted from one. The tick is never raised.
  const std::int64_t shown = position.oneBased == BarBeatTick::kOneBased ? 1 : 0;
  return fmt::format("{}:{}:{}", position.bar + shown, position.beat + shown, position.tick);
}

std::string ReadoutText(const IQVContext& context, Tick tick) {
  const auto song = context.GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  return FormatPosition(bl::TimeSigUtils::BarBeatTickForTick(
      song->GetGlobalsList(), tick, song->GetCrotchetDuration(), meter.numerator, meter.denominator,
      BarBeatTick::kOneBased));
}

Expected<Tick> ReadoutTick(const IQVContext& context, std::string_view text) {
  const auto position = ParsePosition(text, BarBeatTick::kOneBased);
  if (!position) return std::unexpected(position.error());
  // A relative position parses well, but there is no starting point here to add it to.
  if (position->relative) {
    return std::unexpected(Error::Make(fmt::format("not a position: \"{}\"", text)));
  }
  const auto song = context.GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  const auto tick = bl::TimeSigUtils::CheckedTickForBarBeatTick(song->GetGlobalsList(), *position,
                                                                song->GetCrotchetDuration(),
                                                                meter.numerator, meter.denominator);
  // The checked conversion gives no tick when the result does not fit, and the error quotes the
  // typed text.
  if (!tick) return std::unexpected(PositionOutOfRange(text));
  return *tick;
}

}  // namespace qv
