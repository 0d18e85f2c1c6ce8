#pragma once
// The player bar's position bar as numbers: a song's extent in ticks mapped onto at most 32000
// scroll units, the thumb placed from the play-from marker scaled from the previous range, and
// ticks and units converted both ways.

#include "qvcore/foundation/types.h"

namespace qv {

struct ScrollRange {
  int min = 0;
  int max = 0;
  bool operator==(const ScrollRange&) const = default;
};

// What RefreshRange sets on the scroll bar.
struct PlayBarSettings {
  int divisor = 1;    // ticks per scroll unit
  ScrollRange range;  // 0 .. extent / divisor
  int lineSize = 1;   // max / 200, at least 1
  int pageSize = 10;  // 10 line sizes
  int position = 0;   // the thumb
  bool operator==(const PlayBarSettings&) const = default;
};

inline constexpr int kPlayBarMaxUnits = 32000;

// extent: the song's extent (largest of the music's end and the markers; below 0 reads as 0).
// playFrom: the play-from marker's tick, -1 when unset. old: the range before the refresh.
[[nodiscard]] PlayBarSettings RefreshPlayBarRange(Tick extent, Tick playFrom, ScrollRange old);

// The thumb position of a tick, and the tick of a position (never past the extent).
[[nodiscard]] int PlayBarUnitsOfTick(Tick tick, int divisor);
[[nodiscard]] Tick PlayBarTickOfUnits(int position, int divisor, Tick extent);

}  // namespace qv

namespace qv {

class ISong;

// The song's extent: the largest of the music's end tick and the four play markers' ticks.
[[nodiscard]] Tick SongExtent(const ISong& song);

}  // namespace qv
