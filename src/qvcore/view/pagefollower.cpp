/*
 * Repeats placing and paging until the view rests. Page decides each axis separately and hands its
 * last step back to DecideFollow in the next round.
 */
#include "qvcore/view/pagefollower.h"

namespace qv {

namespace {

bool PageAxis(Scroller& scroller, Scroller::Axis axis, FollowStep step, FollowStep& last) {
  if (step == FollowStep::None) return false;
  last = step;
  return scroller.Perform(
      axis, step == FollowStep::Forward ? Scroller::Request::PageDown : Scroller::Request::PageUp);
}

}  // namespace

bool PageFollower::Follow(const Place& place, const PageAfter& page) {
  for (int turn = 0; turn < kMostTurns; ++turn) {
    const auto point = place();
    // Asked anew each round, because paging may have moved the point within the view.
    if (!point) return false;
    if (!page(*point)) break;
  }
  return true;
}

bool PageFollower::Page(Scroller& scroller, const geom::Rect<int>& visible,
                        geom::Point<int> point) {
  // Both axes run before the results are joined; a direct || would skip the horizontal step after
  // a vertical move.
  const bool movedY = PageAxis(scroller, Scroller::Axis::Vertical,
                               DecideFollow(point.y, visible.top, visible.bottom, lastY_), lastY_);
  const bool movedX = PageAxis(scroller, Scroller::Axis::Horizontal,
                               DecideFollow(point.x, visible.left, visible.right, lastX_), lastX_);
  return movedY || movedX;
}

}  // namespace qv
