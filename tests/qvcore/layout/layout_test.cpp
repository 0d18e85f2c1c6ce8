/*
 * Checks the page layout's geometry on a small hand-made page: which ruler and stave belong to a
 * tick or a height, and how ticks and pitches turn into points and back. Tests add rulers to the
 * fixture's layout first, since nearly all lookups go through the ruler list or the current ruler,
 * and adding a ruler also makes it current. With the first system in place and a line gap of 10,
 * the middle lines lie at y 160 on the upper stave and 280 on the lower, and one stave step is 5.
 * Expected points follow from these numbers.
 */
#include "qvcore/layout/layout.h"

#include <gtest/gtest.h>

#include "support/handmadepage.h"

namespace qv::test {
namespace {

using graphics::OutputDeviceType;
using T = RuleMarkType;

// Turns a result into one comparable string, "value" on success or the error's description. It
// also expects each error to carry code 14 and level 1, so the callers need to compare only the
// text.
std::string Outcome(const Expected<geom::Point<int>>& result) {
  if (result) return "value";
  EXPECT_EQ(result.error().code, 14);
  EXPECT_EQ(result.error().level, 1);
  return result.error().description;
}

using LayoutTest = PageTest;

TEST_F(LayoutTest, AddRulerKeepsStartOrderAndMakesEachCurrentOnce) {
  const auto second = MakeRuler(400, 640, 1920, 3840);
  const auto first = MakeRuler(100, 340, 0, 1920);
  const auto alsoSecond = MakeRuler(700, 940, 1920, 3840);
  layout.AddRuler(second);
  layout.AddRuler(first);
  layout.AddRuler(alsoSecond);
  // The list is sorted by start tick, and a ruler with an equal start goes after the one already
  // there. The current ruler is simply the last one added, wherever it landed in the list.
  EXPECT_EQ(layout.GetRulers(), (std::vector{first, second, alsoSecond}));
  EXPECT_EQ(layout.GetCurrentRuler(), alsoSecond);
  EXPECT_EQ(CurrentRulerNotices(), 3);

  // A notice is sent only when the current ruler really changes, so setting the same one again
  // keeps the count at 3.
  layout.SetCurrentRuler(alsoSecond);
  EXPECT_EQ(CurrentRulerNotices(), 3);
  layout.SelectRuler(first);
  EXPECT_EQ(CurrentRulerNotices(), 4);
  layout.SetCurrentRulerFromTick(100);  // the current ruler holds it already
  EXPECT_EQ(CurrentRulerNotices(), 4);
  // Two rulers start at 1920; the earlier in the list is taken.
  layout.SetCurrentRulerFromTick(1920);
  EXPECT_EQ(layout.GetCurrentRuler(), second);
  layout.SetCurrentRulerFromTick(9999);  // no ruler holds it: unchanged
  EXPECT_EQ(layout.GetCurrentRuler(), second);
  EXPECT_EQ(CurrentRulerNotices(), 5);

  // Clearing drops the current ruler and announces that once. The second Clear finds nothing
  // current, so the count stays at 6.
  layout.Clear();
  EXPECT_EQ(CurrentRulerNotices(), 6);
  EXPECT_FALSE(layout.HasRulers());
  EXPECT_EQ(layout.GetCurrentRuler(), nullptr);
  layout.Clear();
  EXPECT_EQ(CurrentRulerNotices(), 6);
  layout.SetCurrentRulerFromTick(100);  // nothing without rulers
  EXPECT_EQ(layout.GetCurrentRuler(), nullptr);
}

TEST_F(LayoutTest, RulerLookUpsByTick) {
  // Without a current ruler, both its top and its end tick read as -1.
  EXPECT_EQ(layout.GetCurrentRulerTop(), -1);
  EXPECT_EQ(layout.GetCurrentRulerEndTick(), -1);
  const auto first = AddFirstSystem();
  const auto second = MakeRuler(400, 640, 1920, 3840);
  layout.AddRuler(second);
  // A ruler holds its start tick but not its end tick: 1919 is still in the first, 1920 is in the
  // second, and 3840 is in neither.
  const struct {
    Tick tick;
    std::shared_ptr<Ruler> ruler;
    int top;
  } rows[] = {{0, first, 100},     {1919, first, 100},  {1920, second, 400},
              {3839, second, 400}, {3840, nullptr, -1}, {-1, nullptr, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tick);
    EXPECT_EQ(layout.GetRulerFromTick(row.tick), row.ruler);
    EXPECT_EQ(layout.GetRulerTopFromTick(row.tick), row.top);
  }
  EXPECT_EQ(layout.GetCurrentRulerTop(), 400);
  EXPECT_EQ(layout.GetCurrentRulerEndTick(), 3840);
  // Tick 960 has more than one mark. The first lies at x 600, while CalcPosition below uses the
  // last, at 700.
  EXPECT_EQ(*layout.GetXOfTick(960, T::AnyFirst, Snap::On), 600);
  const auto none = layout.GetXOfTick(3840, T::AnyLast, Snap::On);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().description, "expected ruler, but got nullptr");
}

TEST_F(LayoutTest, ToStringListsTheRulersInOrder) {
  EXPECT_EQ(layout.ToString(), "");
  // Added in reverse order, so the text shows the sorted list and not the order of the calls.
  layout.AddRuler(MakeRuler(400, 640, 1920, 3840));
  AddFirstSystem();
  EXPECT_EQ(layout.ToString(), "(tick 0, 1920 y 100, 340), (tick 1920, 3840 y 400, 640)");
}

TEST_F(LayoutTest, CalcPositionChecksInOrder) {
  const auto check = [&](OutputDeviceType device, Tick tick, const std::shared_ptr<Stave>& stave) {
    return Outcome(layout.CalcPosition(device, tick, 35, stave, T::Division, true));
  };
  // Both staves are set up to fail a later check. Each call below then removes one earlier cause
  // of failure, which shows the order: stave, rulers, ruler at the tick, visibility, printability.
  lower->SetHidden(true);
  upper->SetPrintable(false);
  EXPECT_EQ(check(OutputDeviceType::Display, 5000, nullptr), "null stave passed to CalcPosition");
  EXPECT_EQ(check(OutputDeviceType::Display, 5000, lower), "rulers don't exist in CalcPosition");
  AddFirstSystem();
  EXPECT_EQ(check(OutputDeviceType::Display, 5000, lower), "cannot get ruler in CalcPosition");
  EXPECT_EQ(check(OutputDeviceType::Display, 0, lower),
            "request not expected when stave is hidden CalcPosition");
  EXPECT_EQ(check(OutputDeviceType::Metafile, 0, lower),
            "request not expected when stave is hidden CalcPosition");
  EXPECT_EQ(check(OutputDeviceType::Printer, 0, upper),
            "request not expected when printing and stave is not printable CalcPosition");
  // Hiding matters on the display and in a metafile but not on the printer, and the printable flag
  // does not matter on the display. So each stave is refused on one kind of device and accepted on
  // another.
  EXPECT_EQ(check(OutputDeviceType::Printer, 0, lower), "value");
  EXPECT_EQ(check(OutputDeviceType::Display, 0, upper), "value");

  // A system at top -500 puts pitch 35 of the upper stave at -500 + 90 = -410. The ruler is found
  // and the stave is visible, so only the final check on the point can refuse it.
  const auto high = MakeRuler(-500, -260, 1920, 3840, {{100, 1920, T::Bar}, {900, 3840, T::Bar}});
  layout.AddRuler(high);
  EXPECT_EQ(check(OutputDeviceType::Display, 2000, upper),
            "position x is less than zero or y iss less than zero");
}

TEST_F(LayoutTest, CalcPositionPlacesAtTheLastMarkOfTheTick) {
  AddFirstSystem();
  AddClef(lower, 960, kTrebleKind);
  // Pitch 41 is the middle line under the treble clef and 29 under the bass clef. Pitch 35 is thus
  // 6 steps below the treble middle line: 160 + 6 * 5 = 190. Without the clef at the tick, the
  // lower stave is read as treble, so 41 lands on 280. Tick 120 is half way between the marks at
  // 200 and 300, giving x 250.
  const struct {
    const char* name;
    Tick tick;
    int pitch;
    bool onUpper;
    bool useClefAtTick;
    geom::Point<int> point;
  } rows[] = {
      {"middle C on the treble stave", 0, 35, true, true, {200, 190}},
      {"pitch -1 is the middle line", 960, -1, true, false, {700, 160}},
      {"pitch -1 on the bass stave is its middle line", 0, -1, false, true, {200, 280}},
      {"the clef at the tick", 0, 29, false, true, {200, 280}},
      {"the default clef", 0, 41, false, false, {200, 280}},
      {"the treble change at 960", 1200, 41, false, true, {800, 280}},
      {"between divisions", 120, 35, true, true, {250, 190}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto point = layout.CalcPosition(OutputDeviceType::Display, row.tick, row.pitch,
                                           row.onUpper ? upper : lower, T::Bar, row.useClefAtTick);
    ASSERT_TRUE(point) << point.error().description;
    EXPECT_EQ(*point, row.point);
  }
}

TEST_F(LayoutTest, StavesOfTheCurrentRulerOnEachDevice) {
  auto third = AddStave("Third", 2, 240, kTrebleKind);
  auto outside = AddStave("Outside", 3, 360, kTrebleKind);
  auto stranger = MakeStave("Stranger", 1);  // not in the song
  EXPECT_EQ(layout.GetNextStaveInRuler(OutputDeviceType::Display, upper), nullptr);
  // The ruler spans upper to third, which leaves the fourth stave outside although it is in the
  // song.
  layout.AddRuler(MakeRuler(100, 460, 0, 1920, {}, upper, third));
  // Hidden staves are passed over on the display only, so the neighbour of upper is third there
  // and lower on the printer.
  lower->SetHidden(true);
  upper->SetSpaceAbove(2);
  const struct {
    const char* name;
    OutputDeviceType device;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Stave> next;
    std::shared_ptr<Stave> previous;
  } rows[] = {
      {"hidden stave skipped", OutputDeviceType::Display, upper, third, nullptr},
      {"printed", OutputDeviceType::Printer, upper, lower, nullptr},
      {"last of the ruler", OutputDeviceType::Display, third, nullptr, upper},
      {"not in the song: next from the first, no previous", OutputDeviceType::Display, stranger,
       upper, nullptr},
      {"no stave: next from the first", OutputDeviceType::Printer, nullptr, upper, nullptr},
      {"outside the range", OutputDeviceType::Display, outside, nullptr, third},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(layout.GetNextStaveInRuler(row.device, row.stave), row.next);
    EXPECT_EQ(layout.GetPreviousStaveInRuler(row.device, row.stave), row.previous);
    EXPECT_EQ(layout.HasPreviousStaveInRuler(row.device, row.stave), row.previous != nullptr);
  }
  // Top lines: third at 240 + 40, upper at 0 + 20.
  EXPECT_EQ(layout.GetDistanceFromPreviousStave(OutputDeviceType::Display, third), 260);
  // A stave with no previous one in the ruler has distance 0.
  EXPECT_EQ(layout.GetDistanceFromPreviousStave(OutputDeviceType::Display, upper), 0);
}

TEST_F(LayoutTest, StaveAndRulerUnderY) {
  const auto first = AddFirstSystem();
  const auto second = MakeRuler(400, 640, 1920, 3840);
  layout.AddRuler(second);
  // Adding the second ruler made it current; the rows need the first one current again.
  layout.SetCurrentRuler(first);
  // At y 250 the lower stave is nearer, 30 from its middle line against 90 for the upper. The hint
  // still wins there, and only without it does the nearest stave decide. In the second system,
  // whose middle lines are at 460 and 580, y 500 gives the upper stave and 600 the lower.
  const struct {
    const char* name;
    std::shared_ptr<Stave> hint;
    int y;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Ruler> ruler;
  } rows[] = {
      {"the hint's widened band wins", upper, 250, upper, first},
      {"nearest stave of the current ruler", nullptr, 250, lower, first},
      {"another ruler", upper, 500, upper, second},
      {"lower stave of another ruler", nullptr, 600, lower, second},
      {"no ruler there", upper, 2000, nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto found = layout.FindStaveAndRulerAtY(OutputDeviceType::Display, row.hint, row.y);
    EXPECT_EQ(found.stave, row.stave);
    EXPECT_EQ(found.ruler, row.ruler);
  }
  layout.Clear();
  EXPECT_EQ(layout.FindStaveAndRulerAtY(OutputDeviceType::Display, upper, 150).stave, nullptr);
}

TEST_F(LayoutTest, StavePositionsAndPitchesRoundTrip) {
  const auto ruler = AddFirstSystem();
  AddClef(lower, 960, kTrebleKind);
  // Stave positions: 35 on the middle line, one per line or space, no clef.
  const auto onUpper = layout.GetStavePositionFromY(OutputDeviceType::Display, upper, 140);
  // 140 is 20 above the middle line, or 4 steps: 35 + 4 = 39.
  EXPECT_EQ(onUpper.stave.lock(), upper);
  EXPECT_EQ(onUpper.pitch, 39);
  EXPECT_EQ(layout.GetYFromStavePosition(*ruler, onUpper), 140);
  // With no stave given, the one under y is found. 283 is 3 below 280, more than half a step, so
  // it counts as one step down: 34.
  EXPECT_EQ(layout.GetStavePositionFromY(OutputDeviceType::Display, nullptr, 283).pitch, 34);
  EXPECT_EQ(layout.GetStavePositionFromY(OutputDeviceType::Display, upper, 5000).stave.lock(),
            nullptr);

  // Note pitches under a clef kind: the bass middle line is D, under treble B.
  const auto bass = layout.GetPitchFromY(lower, kBassKind, 280, 0);
  EXPECT_EQ(bass.stave.lock(), lower);
  EXPECT_EQ(bass.pitch, 29);
  EXPECT_EQ(layout.GetPitchFromY(lower, kTrebleKind, 280, 1200).pitch, 41);
  // The default clef reading ignores that this is the bass stave: its middle line gives 41, not
  // 29.
  EXPECT_EQ(layout.GetPitchFromYDefaultClef(lower, 280).pitch, 41);
  EXPECT_EQ(layout.GetYFromPitch({lower, 29}, kBassKind, 0), 280);
  EXPECT_EQ(layout.GetYFromPitchDefaultClef({upper, 35}), 190);
  // Far above the upper stave: the nearest stave of all.
  EXPECT_EQ(layout.FindStaveForY(lower, 20), upper);
  EXPECT_EQ(layout.FindStaveForY(lower, 250), lower);
  EXPECT_EQ(layout.NearestStaveToY(300), lower);
}

TEST_F(LayoutTest, WithoutRulersNoTopIsReadAsAPosition) {
  // A current ruler that was never added leaves the layout without rulers: the current top is
  // -1 and nothing may be measured from it.
  layout.SetCurrentRuler(MakeRuler(100, 340, 0, 1920, TwoBarMarks()));
  EXPECT_EQ(layout.GetCurrentRulerTop(), -1);
  EXPECT_EQ(layout.FindStaveForY(upper, 160), nullptr);
  EXPECT_EQ(layout.NearestStaveToY(160), nullptr);
  // The lookups that need a top give up with an empty stave, pitch 0 or y 0 instead of computing
  // from -1.
  EXPECT_EQ(layout.GetPitchFromY(upper, kTrebleKind, 160, 0).stave.lock(), nullptr);
  EXPECT_EQ(layout.GetPitchFromYDefaultClef(upper, 160).pitch, 0);
  EXPECT_EQ(layout.GetYFromPitch({upper, 35}, kTrebleKind, 0), 0);
  EXPECT_EQ(layout.GetYFromPitchDefaultClef({upper, 35}), 0);
}

TEST_F(LayoutTest, YFromPitchOfAGoneStaveOrSongIsZero) {
  AddFirstSystem();
  auto gone = MakeStave("Gone", 0);
  // StavePitch does not keep its stave alive, so after the reset it refers to nothing.
  const StavePitch goneStave{gone, 35};
  gone.reset();
  EXPECT_EQ(layout.GetYFromPitch(goneStave, kTrebleKind, 0), 0);
  EXPECT_EQ(layout.GetYFromPitchDefaultClef(goneStave), 0);
  auto orphan =
      std::make_shared<Stave>(&context, std::weak_ptr<ISong>{}, &notifier, &undoManager, 0, 4, 4,
                              "Orphan", false, false, 0, 0, true, true, false, false);
  // Placing a pitch by clef kind and tick needs the stave's song and gives 0 without one. The
  // default clef needs no song and gives the usual 100 + 90 = 190.
  EXPECT_EQ(layout.GetYFromPitch({orphan, 35}, kTrebleKind, 0), 0);
  EXPECT_EQ(layout.GetYFromPitchDefaultClef({orphan, 35}), 190);
}

TEST_F(LayoutTest, AdjustedPositionSnapsToMarksAndStaveSteps) {
  AddFirstSystem();
  const std::vector<RuleMarkType> divisions{T::Division};
  const std::vector<RuleMarkType> triplets{T::Triplet};
  // Pitches here are stave positions, 35 on the middle line whatever the clef. With snapping, x
  // 260 is 40 from the mark at 300 and 60 from the one at 200, so it goes to tick 240. Without it
  // x stays, and 250 gives tick 120. The height snaps either way: 171 is 2.2 steps below 160, so
  // it becomes 170 and position 33.
  const struct {
    const char* name;
    Snap snap;
    const std::vector<RuleMarkType>* allowed;
    geom::Point<int> point;
    Tick tick;
    int pitch;
    geom::Point<int> snapped;
  } rows[] = {
      {"nearest division, on the middle line",
       Snap::On,
       &divisions,
       {260, 160},
       240,
       35,
       {300, 160}},
      {"no allowed mark: clamped to the right end",
       Snap::On,
       &triplets,
       {5000, 150},
       1680,
       37,
       {1080, 150}},
      {"snap off: clamped to the left end", Snap::Off, &divisions, {5, 160}, 0, 35, {90, 160}},
      {"snap off: x kept, tick interpolated",
       Snap::Off,
       &divisions,
       {250, 171},
       120,
       33,
       {250, 170}},
      {"lower stave, its own middle line", Snap::On, &divisions, {700, 281}, 960, 35, {700, 280}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto adjusted = layout.GetAdjustedPosition(OutputDeviceType::Display, 10, row.snap,
                                                     *row.allowed, nullptr, row.point);
    ASSERT_TRUE(adjusted.location.isValid);
    EXPECT_EQ(adjusted.location.tick, row.tick);
    EXPECT_EQ(adjusted.location.pitch, row.pitch);
    EXPECT_EQ(adjusted.point, row.snapped);
    EXPECT_EQ(adjusted.location.ruler, layout.GetCurrentRuler());
  }
  // A height that belongs to no system gives an invalid location, and the point comes back
  // unchanged.
  const auto outside = layout.GetAdjustedPosition(OutputDeviceType::Display, 10, Snap::On,
                                                  divisions, upper, {300, 5000});
  EXPECT_FALSE(outside.location.isValid);
  EXPECT_EQ(outside.point, (geom::Point<int>{300, 5000}));
}

TEST_F(LayoutTest, AdjustedPositionHalfWayRoundsAwayFromTheMiddleLine) {
  // Gap 20: the upper middle line lies at 100 + 120; half a step is 5.
  context.lineGap = 20;
  AddFirstSystem();
  const std::vector<RuleMarkType> divisions{T::Division};
  const auto at = [&](int y) {
    return layout.GetAdjustedPosition(OutputDeviceType::Display, 20, Snap::On, divisions, upper,
                                      {200, y});
  };
  // 215 and 225 are each exactly half a step from 220, and both move outward, to 210 and 230. 204
  // is 1.6 steps above, so it rounds to 2 steps: position 37 at y 200.
  EXPECT_EQ(at(215).location.pitch, 36);
  EXPECT_EQ(at(215).point.y, 210);
  EXPECT_EQ(at(225).location.pitch, 34);
  EXPECT_EQ(at(225).point.y, 230);
  EXPECT_EQ(at(204).location.pitch, 37);
  EXPECT_EQ(at(204).point.y, 200);

  layout.Clear();
  EXPECT_FALSE(at(215).location.isValid);
  EXPECT_EQ(at(215).point, (geom::Point<int>{200, 215}));
}

}  // namespace
}  // namespace qv::test
