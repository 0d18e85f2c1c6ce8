/*
 * Checks where the play tracker stands: a vertical line down the system at a tick's marks, and the
 * point on it that the view follows. That point takes its height from the marker's stave and
 * pitch, or a fixed distance below the system's top when there is no marker stave. Without a
 * system there is no placement.
 */
#include "qvcore/view/trackerplacement.h"

#include <gtest/gtest.h>

#include "support/handmadepage.h"

namespace qv::test {
namespace {

// The hand-made first system: ticks [0, 1920) from y 100 to 340, line gap 10; the treble
// stave's middle line (B4, pitch 41) at 160; the marks of tick 960 end at x 700.
class TrackerPlacementTest : public PageTest {
 protected:
  void SetUp() override {
    AddFirstSystem();
    layout.SetCurrentRulerFromTick(960);
  }
  static constexpr geom::Size<int> kPaper{10795, 13970};
};

TEST_F(TrackerPlacementTest, ALineDownTheSystemFollowedAtTheMarkersPitch) {
  struct Case {
    const char* name;
    std::shared_ptr<Stave> markerStave;
    int pitch;
    geom::Size<int> paper;
    TrackerPlacement expected;
  } cases[] = {
      {"marker on the treble stave's middle line",
       upper,
       41,
       kPaper,
       {{700, 100, 700, 340}, {700, 160}}},
      {"no marker stave: twelve gaps below the top",
       nullptr,
       0,
       kPaper,
       {{700, 100, 700, 340}, {700, 220}}},
      {"kept on a small paper", nullptr, 0, {650, 300}, {{650, 100, 650, 300}, {650, 220}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Twelve gaps of 10 below the top at 100 give 220. On the small paper x 700 is held at 650 and
    // the bottom at 300 instead of 340, while 220 still fits and stays.
    EXPECT_EQ(PlaceTracker(layout, 960, row.markerStave, row.pitch, row.paper, 10), row.expected);
  }
}

TEST_F(TrackerPlacementTest, NoSystemNoTracker) {
  layout.Clear();
  EXPECT_FALSE(PlaceTracker(layout, 960, upper, 41, kPaper, 10));
}

TEST_F(TrackerPlacementTest, ASongWithoutStavesNeedsAMarkerStave) {
  EXPECT_TRUE(TrackerHasStave(*song, nullptr));
  song->GetStaves().clear();
  EXPECT_FALSE(TrackerHasStave(*song, nullptr));
  // Either source is enough: a stave in the song or the marker's own. The stave passed in need not
  // be in the song's list any more.
  EXPECT_TRUE(TrackerHasStave(*song, upper));
}

}  // namespace
}  // namespace qv::test
