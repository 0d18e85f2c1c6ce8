/*
 * Holds the pure calculations behind moving the insertion marker and following playback; nothing
 * here keeps state or touches a window. The step functions build on each other: DivisionWidth
 * gives a width in ticks, MarkerStepWidth adapts it to triplets, and the previous and next
 * functions move a tick by such a width, with 0 standing for no usable width.
 */
#include "qvcore/view/markerarithmetic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qv {

Tick DivisionWidth(Tick ticksPerDivision, double factor) {
  const double width = std::round(static_cast<double>(ticksPerDivision) * factor);
  // The negated test also catches NaN, and the upper bound keeps the cast in range and twice the
  // width below the 32-bit limit.
  if (!(width > 0) || width > 1e9) return 0;
  return static_cast<Tick>(width);
}

Tick MarkerStepWidth(Tick ticksPerDivision, double factor, bool triplets) {
  const Tick width = DivisionWidth(ticksPerDivision, factor);
  // Multiplying before dividing loses less: 480 gives 320, and 100 gives 66.
  return triplets ? 2 * width / 3 : width;
}

Tick PreviousDivisionTick(Tick tick, Tick width) {
  if (width <= 0 || tick <= 0) return std::max<Tick>(tick, 0);
  // Subtracting 1 first makes a tick on a boundary go back a whole step: with width 240, 480 gives
  // 480 - 239 - 1 = 240, and 500 gives 500 - 19 - 1 = 480.
  return tick - ((tick - 1) % width) - 1;
}

Tick NextDivisionTick(Tick tick, Tick width) {
  if (width <= 0) return tick;
  // With width 240, 500 gives 740 - 20 = 720, and 480, already on a boundary, also gives 720.
  return (tick + width) - ((tick + width) % width);
}

int MarkerYByHalfGaps(int y, int halfGaps, int lineGap) { return y + halfGaps * (lineGap / 2); }

geom::Point<int> ClampToPaper(geom::Point<int> point, geom::Size<int> paper) {
  // std::clamp needs its low bound not above its high one, so a negative paper size is raised to
  // 0.
  return {std::clamp(point.x, 0, std::max(paper.width, 0)),
          std::clamp(point.y, 0, std::max(paper.height, 0))};
}

bool TickBeforeEnd(Tick tick, Tick endOfSong) {
  // The end itself is out of reach, and an end of 0 refuses every tick.
  return endOfSong == -1 || (endOfSong > 0 && endOfSong > tick);
}

FollowStep DecideFollow(int at, int nearEnd, int farEnd, FollowStep last) {
  // Both comparisons are strict: between 0 and 100, 81 pages forward, 80 stays and 19 pages back.
  // In a range so narrow that both edges match, the last step keeps the direction from
  // alternating.
  if (at > farEnd - kFollowEdge && last != FollowStep::Back) return FollowStep::Forward;
  if (at < nearEnd + kFollowEdge && last != FollowStep::Forward) return FollowStep::Back;
  return FollowStep::None;
}

bool TrackerMoveIsDrawn(const PlayTrackerState& tracker, const geom::Rect<int>& line,
                        int minInterval) {
  if (!tracker.valid || tracker.line.top != line.top) return true;
  return std::abs(tracker.line.left - line.left) >= minInterval;
}

std::optional<Tick> ParseTickText(const std::string& text) {
  Tick tick = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tick);
  // The end check rejects trailing characters such as "12a"; empty text and numbers too large for
  // a Tick come back as errors.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return tick;
}

}  // namespace qv
