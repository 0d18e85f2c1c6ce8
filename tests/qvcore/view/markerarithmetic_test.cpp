/*
 * Checks the plain arithmetic behind the marker and the play tracker with literal numbers; no
 * song, layout or window is built. The first test covers steps along the ruler, the second paper
 * limits, the end of the song and the choice to follow a mark out of view, the third redraw
 * distance and typed ticks. The cases don't depend on each other, apart from the tracker state
 * that the last test fills in step by step.
 */
#include "qvcore/view/markerarithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::test {
namespace {

TEST(MarkerArithmetic, DivisionSteps) {
  struct Case {
    Tick from;
    Tick left;
    Tick right;
  } cases[] = {{130, 120, 180}, {120, 60, 180}, {0, 0, 60}, {1, 0, 60}, {59, 0, 60}};
  for (const auto& c : cases) {
    // From a mark the step is a whole division: 120 goes to 60 or 180. Between marks it ends at
    // the nearest one on that side: 130 goes to 120 or 180. Tick 0 has nothing to its left and
    // stays at 0.
    EXPECT_EQ(PreviousDivisionTick(c.from, 60), c.left) << c.from;
    EXPECT_EQ(NextDivisionTick(c.from, 60), c.right) << c.from;
  }
  // No width: the marker stays.
  EXPECT_EQ(PreviousDivisionTick(130, 0), 130);
  EXPECT_EQ(NextDivisionTick(130, 0), 130);
  EXPECT_EQ(DivisionWidth(60, 1.0), 60);
  EXPECT_EQ(DivisionWidth(60, 0.25), 15);
  EXPECT_EQ(DivisionWidth(0, 2.0), 0);
  EXPECT_EQ(DivisionWidth(60, std::nan("")), 0);
  // Triplet spacing steps by the ruler's triplet marks: two thirds of the division.
  EXPECT_EQ(MarkerStepWidth(120, 1.0, false), 120);
  EXPECT_EQ(MarkerStepWidth(120, 1.0, true), 80);
  EXPECT_EQ(MarkerStepWidth(240, 0.5, true), 80);
  EXPECT_EQ(MarkerStepWidth(0, 1.0, true), 0);
}

TEST(MarkerArithmetic, PaperEndOfSongAndFollowing) {
  EXPECT_EQ(ClampToPaper({-5, 10000000}, {10795, 13970}), (geom::Point<int>{0, 13970}));
  // 25 / 2 is 12 in whole units, so one half gap up from 500 is 488, not 487.
  EXPECT_EQ(MarkerYByHalfGaps(500, -1, 25), 488) << "half of an odd gap rounds down";
  EXPECT_EQ(MarkerYByHalfGaps(500, 2, 40), 540);
  // A negative end means that the song has no end; an end of 0 is a real one and refuses even tick
  // 0.
  EXPECT_TRUE(TickBeforeEnd(5000, -1));
  EXPECT_TRUE(TickBeforeEnd(4999, 5000));
  EXPECT_FALSE(TickBeforeEnd(5000, 5000));
  EXPECT_FALSE(TickBeforeEnd(6000, 5000));
  EXPECT_FALSE(TickBeforeEnd(0, 0));
  EXPECT_EQ(DecideFollow(990, 0, 1000, FollowStep::None), FollowStep::Forward);
  // The fourth argument is the step taken before. A step straight back is refused, so a mark near
  // both edges in turn cannot swing the view to and fro.
  EXPECT_EQ(DecideFollow(990, 0, 1000, FollowStep::Back), FollowStep::None);
  EXPECT_EQ(DecideFollow(10, 0, 1000, FollowStep::None), FollowStep::Back);
  EXPECT_EQ(DecideFollow(10, 0, 1000, FollowStep::Forward), FollowStep::None);
  EXPECT_EQ(DecideFollow(500, 0, 1000, FollowStep::None), FollowStep::None);
}

TEST(MarkerArithmetic, TrackerMovesAndTickTexts) {
  PlayTrackerState tracker;
  EXPECT_TRUE(TrackerMoveIsDrawn(tracker, {100, 500, 100, 900}, 60));
  tracker.valid = true;
  tracker.line = {100, 500, 100, 900};
  // The least distance is 60 across: 159 is 59 away from the drawn line and is skipped, 160 is
  // drawn.
  EXPECT_FALSE(TrackerMoveIsDrawn(tracker, {159, 500, 159, 900}, 60));
  EXPECT_TRUE(TrackerMoveIsDrawn(tracker, {160, 500, 160, 900}, 60));
  // One unit across is too little by itself, but the line's top went from 500 to 1200, so it must
  // be redrawn.
  EXPECT_TRUE(TrackerMoveIsDrawn(tracker, {101, 1200, 101, 1600}, 60));
  EXPECT_EQ(ParseTickText("1920"), 1920);
  EXPECT_EQ(ParseTickText("-5"), -5);
  // The text must be a number from first to last character; the last one has too many digits for
  // 32 bits.
  for (const char* bad : {"", "12a", "a12", " 12", "99999999999"})
    EXPECT_FALSE(ParseTickText(bad)) << bad;
}

}  // namespace
}  // namespace qv::test
