#pragma once
// Where the play tracker goes: a line down the current system at the tick's x, and the point
// the view follows, at the marker's pitch on its stave or, without a marker stave, twelve line
// gaps below the system's top. Page units. Window thread only.

#include <memory>
#include <optional>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"

namespace qv {

class ISong;
class Layout;
class Stave;

struct TrackerPlacement {
  geom::Rect<int> line;     // x, system top, x, system bottom; within the paper
  geom::Point<int> follow;  // the point the view pages after
  bool operator==(const TrackerPlacement&) const = default;
};

// A song without staves shows no tracker unless the marker has a stave.
[[nodiscard]] bool TrackerHasStave(const ISong& song, const std::shared_ptr<Stave>& markerStave);

// The marker's stave when the song holds it; none for a stave of a song shown before.
[[nodiscard]] std::shared_ptr<Stave> TrackerMarkerStave(const ISong& song,
                                                        const std::shared_ptr<Stave>& markerStave);

// The tracker at the tick in the current system; empty, and logged, when no system holds the
// tick.
[[nodiscard]] std::optional<TrackerPlacement> PlaceTracker(
    const Layout& layout, Tick tick, const std::shared_ptr<Stave>& markerStave, int markerPitch,
    geom::Size<int> paper, int lineGap);

}  // namespace qv
