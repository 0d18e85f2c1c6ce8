#pragma once
// A note-off or a key-pressure event of an exported note that is due later in its track chunk:
// kept pending by the MIDI writer and written, in order of time and key, before the first later
// object of the track (or at the chunk's end).

#include <cstdint>

#include "qvcore/foundation/types.h"

namespace qv {

struct BaseEndNote {
  enum class Kind { NoteEnd, TempAfterTouch };

  Kind kind = Kind::NoteEnd;
  Tick time = 0;               // ticks, play-tick offsets included
  std::int32_t key = 0;        // the MIDI key of the note-on
  std::int32_t velocity = 0;   // note end: the note's velocity
  std::uint8_t channel = 255;  // 255: the track's
  std::uint8_t pressure = 0;   // after touch
  std::int32_t staveNumber = 0;
};

}  // namespace qv
