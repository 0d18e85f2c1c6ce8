/*
 * Checks how a marker's tick, stave and pitch are turned into a place on the page and back, on a
 * hand-made layout with one system. The fixture adds that system and makes it current before each
 * test, since the lookups go through the layout's current ruler. Tests then spoil one condition at
 * a time, such as the stave, the tick or the division width, and expect an empty result or the
 * marker's old values.
 */
#include "qvcore/view/markerplacement.h"

#include <gtest/gtest.h>

#include "qvcore/events/endofsong.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

// The hand-made first system: ticks [0, 1920), top 100; the upper stave's middle line at 160,
// the lower one's at 280; the division marks of tick 960 at x 700.
class MarkerPlacement : public PageTest {
 protected:
  void SetUp() override {
    AddFirstSystem();
    layout.SetCurrentRulerFromTick(0);
  }
};

TEST_F(MarkerPlacement, OnlyAnEndOfSongMarkStopsTheMarker) {
  EXPECT_TRUE(MarkerMayMoveTo(*song, 1'000'000)) << "no end: notes go on past the last one";
  // The end is exclusive: with the mark at 1920, tick 1919 is still allowed and 1920 itself is
  // not.
  song->AddToList(std::make_shared<EndOfSong>(&context, song, &notifier, &undoManager, 1920));
  EXPECT_TRUE(MarkerMayMoveTo(*song, 1919));
  EXPECT_FALSE(MarkerMayMoveTo(*song, 1920));
  EXPECT_FALSE(MarkerMayMoveTo(*song, 5000));
}

TEST_F(MarkerPlacement, APitchIsAStavePositionOnTheCurrentSystem) {
  EXPECT_EQ(MarkerPointOfPitch(layout, 960, upper, 35), (geom::Point<int>{700, 160}));
  EXPECT_EQ(MarkerPointOfPitch(layout, 960, lower, 35), (geom::Point<int>{700, 280}));
  // Pitch 35 is the middle line at 160. Two pitches higher is 150, so one pitch step is 5 units,
  // and y falls as pitch rises.
  EXPECT_EQ(MarkerPointOfPitch(layout, 240, upper, 37), (geom::Point<int>{300, 150}));
  const auto elsewhere = MakeStave("Elsewhere", 2);
  EXPECT_FALSE(MarkerPointOfPitch(layout, 960, elsewhere, 35)) << "not on this system";
  layout.Clear();
  EXPECT_FALSE(MarkerPointOfPitch(layout, 960, upper, 35)) << "no system at all";
}

// The drawn cross stays where the user clicked; the marker's position is snapped, on the
// stave the tool names.
TEST_F(MarkerPlacement, AClickSnapsToTheMarksOnTheNamedStave) {
  context.snap = 1;
  // The click at x 290 is nearest the marks of tick 240 at x 300. Its y lies on the upper stave,
  // yet the result carries the lower one, because the stave comes from the argument.
  const CursorLocation at = SnappedMarkerPosition(context, {290, 160}, lower);
  ASSERT_TRUE(at.isValid);
  EXPECT_EQ(at.tick, 240);
  EXPECT_EQ(at.stave.lock(), lower);
  EXPECT_EQ(at.ruler, layout.GetCurrentRuler());
}

TEST_F(MarkerPlacement, StepsKeepTheStaveAndPitchUnderTheDrawnMarker) {
  PageWindowState state;
  state.markerPos = CursorLocation(960, layout.GetCurrentRuler(), upper, 33);
  // The drawn point is deliberately at odds with markerPos: it lies on the lower stave, while the
  // position says upper stave, pitch 33. The results therefore show which of the two was used.
  state.marker.point = {700, 280};
  const auto kept = [&] {
    const StavePitch found = MarkerStepStavePitch(layout, state);
    return std::pair{found.stave.lock(), found.pitch};
  };
  EXPECT_EQ(kept(), std::pair(upper, 33)) << "nothing drawn: the marker's own";
  state.marker.shown = true;
  EXPECT_EQ(kept(), std::pair(lower, 35)) << "moved down onto the lower stave's middle line";
  state.marker.point = {700, 5000};
  EXPECT_EQ(kept(), std::pair(upper, 33)) << "over no stave";
}

TEST_F(MarkerPlacement, TheStepIsTheDivisionOfAMarkerOnTheSystem) {
  context.ticksPerDivision = 240;
  CursorLocation marker(480, layout.GetCurrentRuler(), upper, 35);
  EXPECT_EQ(MarkerStep(context, marker), 240);
  context.useTriplets = true;
  // Triplets take two thirds of the division: 240 becomes 160.
  EXPECT_EQ(MarkerStep(context, marker), 160);
  context.useTriplets = false;
  context.divisionFactor = 0.0;
  EXPECT_FALSE(MarkerStep(context, marker)) << "no width";
  // The factor is put back first, so that the tick outside [0, 1920) is the sole reason for the
  // next refusal.
  context.divisionFactor = 1.0;
  EXPECT_FALSE(MarkerStep(context, marker.WithTick(5000))) << "on no system";
  EXPECT_FALSE(MarkerStep(context, CursorLocation{})) << "no marker";
}

}  // namespace
}  // namespace qv::test
