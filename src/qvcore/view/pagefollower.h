#pragma once
// The view follows a mark placed on the page: it pages down or up (right or left) while the
// mark lies within the edge distance of the visible area's far or near end, never back against
// a step it took for the same mark, so following always ends. Window thread only.
//
//   PageFollower follower;
//   follower.Follow(place, [&](geom::Point<int> at) { return follower.Page(scroller, Visible(),
//   at); });

#include <functional>
#include <optional>

#include "qvcore/foundation/geometry.h"
#include "qvcore/view/markerarithmetic.h"
#include "qvcore/view/scroller.h"

namespace qv {

class PageFollower {
 public:
  using Place = std::function<std::optional<geom::Point<int>>()>;
  using PageAfter = std::function<bool(geom::Point<int>)>;

  // The most rounds of placing and paging one mark takes.
  static constexpr int kMostTurns = 64;

  // Asks place for the mark's point and page to page after it, again after each round that
  // moved the view, until the view stays; false when place gave no point.
  static bool Follow(const Place& place, const PageAfter& page);

  // One round's paging over the visible area (page units), vertically then horizontally;
  // whether the scroller moved.
  bool Page(Scroller& scroller, const geom::Rect<int>& visible, geom::Point<int> point);

 private:
  FollowStep lastX_ = FollowStep::None;
  FollowStep lastY_ = FollowStep::None;
};

}  // namespace qv
