/*
 * Turns a tick into page coordinates: the layout gives the x, the current ruler the top and
 * bottom, and the marker or a fixed offset the height to follow.
 */
#include "qvcore/view/trackerplacement.h"

#include <algorithm>

#include "common/log.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"

namespace qv {

namespace {

constexpr int kTrackerFollowGaps = 12;

}  // namespace

bool TrackerHasStave(const ISong& song, const std::shared_ptr<Stave>& markerStave) {
  return markerStave != nullptr || !song.GetStaves().empty();
}

std::shared_ptr<Stave> TrackerMarkerStave(const ISong& song,
                                          const std::shared_ptr<Stave>& markerStave) {
  // Staves are compared by pointer, so one kept from another song gives null, which PlaceTracker
  // takes as no marker stave.
  if (!markerStave || std::ranges::find(song.GetStaves(), markerStave) == song.GetStaves().end())
    return nullptr;
  return markerStave;
}

std::optional<TrackerPlacement> PlaceTracker(const Layout& layout, Tick tick,
                                             const std::shared_ptr<Stave>& markerStave,
                                             int markerPitch, geom::Size<int> paper, int lineGap) {
  const auto ruler = layout.GetCurrentRuler();
  const auto x = layout.GetXOfTick(tick, RuleMarkType::AnyLast, Snap::Off);
  if (!ruler || !x) {
    QV_LOG_ERROR("no system holds tick {}", tick);
    return std::nullopt;
  }
  const int cx = std::clamp(*x, 0, paper.width);
  // Left and right are both cx, which makes the rectangle a vertical line.
  const geom::Rect<int> line{cx, std::clamp(ruler->GetTop(), 0, paper.height), cx,
                             std::clamp(ruler->GetBottom(), 0, paper.height)};
  // Without a marker stave, a system top of 200 and a line gap of 10 give 200 + 12 * 10 = 320.
  const int pitchY = markerStave ? ruler->GetYOfPitchOnStaveAtTick(markerStave, markerPitch, tick)
                                 : ruler->GetTop() + kTrackerFollowGaps * lineGap;
  return TrackerPlacement{line, {cx, std::max(pitchY, 0)}};
}

}  // namespace qv
