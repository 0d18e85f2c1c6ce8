/*
 * Cuts a note too long for one record into consecutive pieces that together cover its written
 * length. The overload taking a Note works out where the sound starts and ends and hands that to
 * the tick overload. That one walks the written length in steps of PieceLength and expresses the
 * sound within each step as offsets.
 */
#include "qvcore/io/longnotepieces.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "qvcore/notes/note.h"

namespace qv::io {
namespace {

constexpr Tick kBreveCrotchets = 8;

// The longest piece but the last: whole breves, or the record's limit when a breve is longer.
Tick PieceLength(Tick crotchet) {
  // A crotchet of zero or less counts as one tick, which keeps the remainder below from dividing
  // by zero.
  const Tick breve = kBreveCrotchets * std::max<Tick>(crotchet, 1);
  // Without this case the rounding below would give a length of zero, and the loop in Of would
  // never advance.
  if (breve > LongNotePieces::kLongestRecord) return LongNotePieces::kLongestRecord;
  return LongNotePieces::kLongestRecord - LongNotePieces::kLongestRecord % breve;
}

bool FitsWord(Tick value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

bool LongNotePieces::NeedsPieces(const Note& note) { return note.GetDuration() > kLongestRecord; }

std::optional<std::vector<NotePiece>> LongNotePieces::Of(Tick tick, Tick duration, Tick soundFrom,
                                                         Tick soundTo, Tick crotchet) {
  if (std::int64_t{tick} + duration > kMaxTick) return std::nullopt;
  const Tick length = PieceLength(crotchet);
  const Tick low = std::min(soundFrom, soundTo);
  const Tick high = std::max(soundFrom, soundTo);
  // A written boundary moved into the sound: where one piece stops and the next starts.
  const auto meeting = [low, high](Tick at) { return std::clamp(at, low, high); };
  std::vector<NotePiece> pieces;
  for (Tick done = 0; done < duration;) {
    const Tick at = tick + done;
    const Tick piece = std::min(length, duration - done);
    const bool last = done + piece >= duration;
    const Tick from = pieces.empty() ? soundFrom : meeting(at);
    const Tick to = last ? soundTo : meeting(at + piece);
    const NotePiece made{at, piece, from - at, (to - from) - piece};
    // A single offset outside the signed 16-bit range refuses the whole note, so no partial list
    // is returned.
    if (!FitsWord(made.playTickOffset) || !FitsWord(made.playDurationOffset)) return std::nullopt;
    pieces.push_back(made);
    done += piece;
  }
  return pieces;
}

std::optional<std::vector<NotePiece>> LongNotePieces::Of(const Note& note, Tick crotchet) {
  const Tick from = note.GetSoundingTick();
  return Of(note.GetTick(), note.GetDuration(), from, from + note.GetPlayDuration(), crotchet);
}

}  // namespace qv::io
