#pragma once
// A note longer than a score file's note record keeps (its duration is a 16-bit word) is
// written as tied segments: whole breves, then the rest. The segments sound as the note does, the
// first from its onset, each from where the one before stops, the last to its end, so a reader
// that joins tied notes (the player, the MIDI export) hears one note; a reader that does not
// still gets every note inside the record's format.

#include <optional>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {
class Note;
}

namespace qv::io {

// One segment as a note record keeps it, in the song's ticks.
struct NoteSegment {
  Tick tick = 0;
  Tick duration = 0;
  Tick playTickOffset = 0;
  Tick playDurationOffset = 0;
  bool operator==(const NoteSegment&) const = default;
};

class LongNoteSplit {
 public:
  // The longest duration one note record keeps.
  static constexpr Tick kLongestRecord = 0xFFFF;

  [[nodiscard]] static bool NeedsSplit(const Note& note);
  // The segments of a note written at `tick` for `duration` that sounds from `soundFrom` to
  // `soundTo`, a segment at most kLongestRecord long and, but the last, a whole number of breves
  // of `crotchet` ticks. Segments carry no tuplet flag: each sounds what its offsets say. None
  // when an offset a segment needs does not fit the record's signed 16-bit word, or the note
  // ends past the last tick.
  [[nodiscard]] static std::optional<std::vector<NoteSegment>> Of(Tick tick, Tick duration,
                                                                  Tick soundFrom, Tick soundTo,
                                                                  Tick crotchet);
  // The same for the note as it stands.
  [[nodiscard]] static std::optional<std::vector<NoteSegment>> Of(const Note& note, Tick crotchet);
};

}  // namespace qv::io
