#pragma once
// The arithmetic of the insertion marker and the play tracker: division steps, clamping into
// the paper, the follow loop's paging decisions and when a tracker move is worth drawing.

#include <optional>
#include <string>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/view/pagewindowstate.h"

namespace qv {

// round(ticks per division x factor); 0 when it is not positive.
[[nodiscard]] Tick DivisionWidth(Tick ticksPerDivision, double factor);
// One step of the insertion marker: the division width, or with triplet spacing two thirds of
// it, the step of the ruler's triplet marks, so three triplet notes fill two divisions.
[[nodiscard]] Tick MarkerStepWidth(Tick ticksPerDivision, double factor, bool triplets);
// The last division boundary before the tick (0 stays 0); the next one after it. A width of
// 0 or less leaves the tick where it is.
[[nodiscard]] Tick PreviousDivisionTick(Tick tick, Tick width);
[[nodiscard]] Tick NextDivisionTick(Tick tick, Tick width);

// The drawn marker's y moved by half line gaps (negative: up); half a gap is the gap halved
// in integers.
[[nodiscard]] int MarkerYByHalfGaps(int y, int halfGaps, int lineGap);

// x into [0, width], y into [0, height].
[[nodiscard]] geom::Point<int> ClampToPaper(geom::Point<int> point, geom::Size<int> paper);

// Whether the marker may move to the tick: always when the song has no end (-1), else only
// before a positive end.
[[nodiscard]] bool TickBeforeEnd(Tick tick, Tick endOfSong);

// One axis of the follow loop: page forward when the point is within the edge distance of the
// far end, back when within it of the near end, never against the step taken before.
enum class FollowStep { None, Back, Forward };
inline constexpr int kFollowEdge = 20;
[[nodiscard]] FollowStep DecideFollow(int at, int nearEnd, int farEnd, FollowStep last);

// Whether moving the tracker from its line to the new one is drawn: always to another system
// (another y) or from an invalid line, else only for a move of at least the interval.
[[nodiscard]] bool TrackerMoveIsDrawn(const PlayTrackerState& tracker, const geom::Rect<int>& line,
                                      int minInterval);

// A decimal tick of "Play.Tick" or "Play.Finish"; empty for anything else.
[[nodiscard]] std::optional<Tick> ParseTickText(const std::string& text);

}  // namespace qv
