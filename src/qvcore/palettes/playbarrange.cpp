/*
 * Converts between song ticks and scroll bar units using a whole-number divisor.
 * RefreshPlayBarRange chooses the divisor, and the two conversions must be given that same one to
 * agree with the bar.
 */
#include "qvcore/palettes/playbarrange.h"

#include <algorithm>
#include <cstdint>

namespace qv {

PlayBarSettings RefreshPlayBarRange(Tick extent, Tick playFrom, ScrollRange old) {
  extent = std::max<Tick>(extent, 0);
  PlayBarSettings settings;
  // Adding 1 keeps the divisor above zero and the range within the limit: extent 64000 gives
  // divisor 3 and max 21333.
  settings.divisor = extent / kPlayBarMaxUnits + 1;
  const int max = extent / settings.divisor;
  settings.range = {0, max};
  settings.lineSize = std::max(max / 200, 1);
  settings.pageSize = 10 * settings.lineSize;
  const int marker = playFrom / settings.divisor;
  // An empty old range would divide by zero below.
  if (marker == old.min || old.max == old.min) {
    settings.position = 0;
  } else {
    const double scaled =
        static_cast<double>(marker - old.min) / static_cast<double>(old.max - old.min) * max;
    settings.position = static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(max)));
  }
  return settings;
}

int PlayBarUnitsOfTick(Tick tick, int divisor) { return tick / std::max(divisor, 1); }

Tick PlayBarTickOfUnits(int position, int divisor, Tick extent) {
  // Widened to 64 bits before multiplying, so the product cannot overflow ahead of the cap.
  // Rounding is lost: tick 100 with divisor 3 becomes 33, then 99.
  const std::int64_t tick = std::int64_t{position} * std::max(divisor, 1);
  return static_cast<Tick>(std::min<std::int64_t>(tick, extent));
}

}  // namespace qv

#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/isong.h"

namespace qv {

Tick SongExtent(const ISong& song) {
  const IPlayMarkers& markers = song.GetPlayMarkers();
  return std::max({song.GetMusicEndTick(), markers.GetPlayFromTick(), markers.GetPlayToTick(),
                   markers.GetRecordFromTick(), markers.GetRecordToTick()});
}

}  // namespace qv
