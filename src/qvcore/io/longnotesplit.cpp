/*
 * Splits an overlong note into back-to-back segments in one pass over its written duration. Inner
 * boundaries are clamped into the sounding span, so each later segment starts sounding exactly
 * where the one before stops. The sound is stored as differences from the written start and
 * length, and one difference too large for its word abandons the result.
 */
#include "qvcore/io/longnotesplit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "qvcore/notes/note.h"

namespace qv::io {
namespace {

constexpr Tick kBreveCrotchets = 8;

// The longest segment but the last: whole breves, or the record's limit when a breve is longer.
Tick SegmentLength(Tick crotchet) {
  const Tick breve = kBreveCrotchets * std::max<Tick>(crotchet, 1);
  if (breve > LongNoteSplit::kLongestRecord) return LongNoteSplit::kLongestRecord;
  // With a crotchet of 480 a breve is 3840 ticks; 65535 leaves a remainder of 255, so the length
  // is 65280.
  return LongNoteSplit::kLongestRecord - LongNoteSplit::kLongestRecord % breve;
}

bool FitsWord(Tick value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

bool LongNoteSplit::NeedsSplit(const Note& note) { return note.GetDuration() > kLongestRecord; }

std::optional<std::vector<NoteSegment>> LongNoteSplit::Of(Tick tick, Tick duration, Tick soundFrom,
                                                          Tick soundTo, Tick crotchet) {
  // Widened to 64 bits before adding, so the sum cannot wrap and slip under the limit.
  if (std::int64_t{tick} + duration > kMaxTick) return std::nullopt;
  const Tick length = SegmentLength(crotchet);
  const Tick low = std::min(soundFrom, soundTo);
  const Tick high = std::max(soundFrom, soundTo);
  // A written boundary moved into the sound: where one segment stops and the next starts.
  const auto meeting = [low, high](Tick at) { return std::clamp(at, low, high); };
  std::vector<NoteSegment> segments;
  for (Tick done = 0; done < duration;) {
    const Tick at = tick + done;
    const Tick segment = std::min(length, duration - done);
    const bool last = done + segment >= duration;
    const Tick from = segments.empty() ? soundFrom : meeting(at);
    const Tick to = last ? soundTo : meeting(at + segment);
    // A note at 0 lasting 70000 and sounding until 69000, crotchet 480, gives 65280 with offsets 0
    // and 0, then 4720 with offsets 0 and -1000.
    const NoteSegment made{at, segment, from - at, (to - from) - segment};
    if (!FitsWord(made.playTickOffset) || !FitsWord(made.playDurationOffset)) return std::nullopt;
    segments.push_back(made);
    done += segment;
  }
  return segments;
}

std::optional<std::vector<NoteSegment>> LongNoteSplit::Of(const Note& note, Tick crotchet) {
  const Tick from = note.GetSoundingTick();
  return Of(note.GetTick(), note.GetDuration(), from, from + note.GetPlayDuration(), crotchet);
}

}  // namespace qv::io
