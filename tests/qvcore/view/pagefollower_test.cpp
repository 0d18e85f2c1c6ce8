#include "qvcore/view/pagefollower.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// A page of 3000 by 4000 units seen through a client of 1000 by 1000 at one unit a pixel.
class Following : public ::testing::Test {
 protected:
  void SetUp() override {
    scroller.SetClientSize({1000, 1000});
    scroller.SetRange(3000, 4000);
  }
  geom::Rect<int> Visible() const {
    const int x = scroller.X().position;
    const int y = scroller.Y().position;
    return {x, y, x + 1000, y + 1000};
  }
  Scroller scroller;
};

TEST_F(Following, PagesUntilTheMarkIsInViewAwayFromTheEdges) {
  PageFollower follower;
  int rounds = 0;
  const bool placed = PageFollower::Follow(
      [&rounds]() -> std::optional<geom::Point<int>> {
        ++rounds;
        return geom::Point<int>{2500, 3500};
      },
      [&](geom::Point<int> at) { return follower.Page(scroller, Visible(), at); });
  EXPECT_TRUE(placed);
  const geom::Rect<int> visible = Visible();
  EXPECT_GT(3500, visible.top + kFollowEdge);
  EXPECT_LT(3500, visible.bottom - kFollowEdge);
  EXPECT_GT(2500, visible.left + kFollowEdge);
  EXPECT_LT(2500, visible.right - kFollowEdge);
  EXPECT_EQ(rounds, 4) << "three pages down, two across, then one look that stays";
}

// A mark at the very bottom edge cannot be brought away from it: following stops at the end
// of the range instead of going on for ever, and never pages back.
TEST_F(Following, AMarkAtTheFarEdgeStopsAtTheEndOfTheRange) {
  PageFollower follower;
  int rounds = 0;
  EXPECT_TRUE(PageFollower::Follow(
      [&rounds]() -> std::optional<geom::Point<int>> {
        ++rounds;
        return geom::Point<int>{10, 3995};
      },
      [&](geom::Point<int> at) { return follower.Page(scroller, Visible(), at); }));
  EXPECT_EQ(scroller.Y().position, 3000);
  EXPECT_EQ(scroller.X().position, 0);
  EXPECT_LT(rounds, PageFollower::kMostTurns);
}

TEST_F(Following, NoPointNoFollowing) {
  int pagings = 0;
  EXPECT_FALSE(PageFollower::Follow([] { return std::optional<geom::Point<int>>{}; },
                                    [&pagings](geom::Point<int>) { return ++pagings > 0; }));
  EXPECT_EQ(pagings, 0);
}

TEST_F(Following, AViewThatAlwaysMovesIsFollowedAtMostSixtyFourRounds) {
  int rounds = 0;
  EXPECT_TRUE(PageFollower::Follow(
      [] {
        return std::optional<geom::Point<int>>{{0, 0}};
      },
      [&rounds](geom::Point<int>) { return ++rounds > 0; }));
  EXPECT_EQ(rounds, PageFollower::kMostTurns);
}

}  // namespace
}  // namespace qv::test
