/*
 * Checks how a ruler, one system's band on the page, converts between ticks and x and between
 * pitches and y. Its marks tie an x to a tick and a kind: the first tests cover their order, the
 * look-ups both ways, and the stretching and cutting of the list. The later ones place pitches on
 * staves under the clefs in force, read them back, and find staves by y. Some queries return an
 * Expected with an error, others turn failure into -1, 0 or null, and both forms are tested. The
 * fixture owns the song, staves and context, and some tests change or release these in mid-run, so
 * the order of steps within a test matters.
 */
#include "qvcore/layout/ruler.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "qvcore/foundation/formatters.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using T = RuleMarkType;

// The description of an error made here (code 14, level 1), or "value" for a success.
template <typename V>
std::string Outcome(const Expected<V>& result) {
  // An error with any other code or level fails the test but still yields its text, so the
  // caller's comparison runs as well. The clef look-up's error further down has code 0 and is
  // therefore checked without this helper.
  if (result) return "value";
  EXPECT_EQ(result.error().code, 14);
  EXPECT_EQ(result.error().level, 1);
  return result.error().description;
}

std::vector<int> Xs(const Ruler& ruler) {
  std::vector<int> xs;
  for (const auto& mark : ruler.GetMarks()) xs.push_back(mark.x);
  return xs;
}

using RulerTest = PageTest;

TEST_F(RulerTest, MarksStaySortedByXWithEqualXsInTheOrderAdded) {
  auto ruler = MakeRuler(0, 100, 0, 960);
  // The marks go in out of x order, and the three at 300 come out as Division, Bar, Clef: ties
  // keep the order of the calls and are not ranked by kind.
  ruler->AddRuleMark({300, 480, T::Division});
  ruler->AddRuleMark({100, 0, T::Bar});
  ruler->AddRuleMark({300, 480, T::Bar});
  ruler->AddRuleMark({200, 240, T::Division});
  ruler->AddRuleMark({300, 480, T::Clef});
  EXPECT_EQ(ruler->GetMarks(), (std::vector<RuleMark>{{100, 0, T::Bar},
                                                      {200, 240, T::Division},
                                                      {300, 480, T::Division},
                                                      {300, 480, T::Bar},
                                                      {300, 480, T::Clef}}));
  EXPECT_FALSE(RuleMark{}.IsValid());
  EXPECT_EQ(RuleMark{}, (RuleMark{0, 0, T::Invalid}));
}

TEST_F(RulerTest, XOfTickTable) {
  // Several marks can share a tick: at 960 they run from 600 to 700, and AnyFirst and AnyLast pick
  // the two ends. Between ticks the x is interpolated, and only for these two: tick 100 lies
  // between 200 (tick 0) and 300 (tick 240), so 200 + 100 * 100 / 240 = 241.67, cut to 241.
  const auto ruler = AddFirstSystem();
  const struct {
    const char* name;
    Tick tick;
    RuleMarkType type;
    std::string outcome;
    int x;
  } rows[] = {
      {"bar inside the system: first is the pad", 960, T::AnyFirst, "value", 600},
      {"bar inside the system: last is the division", 960, T::AnyLast, "value", 700},
      {"first bar of the system has no pad", 0, T::AnyFirst, "value", 90},
      {"first division of the system", 0, T::AnyLast, "value", 200},
      {"half-way between divisions", 120, T::AnyLast, "value", 250},
      {"interpolation truncates", 100, T::AnyFirst, "value", 241},
      {"interpolation from the rightmost mark at a tick", 1000, T::AnyLast, "value", 716},
      {"closing bar: first", 1920, T::AnyFirst, "value", 1080},
      {"closing bar: last", 1920, T::AnyLast, "value", 1100},
      {"after the last mark", 1921, T::AnyLast, "lowRuleMark not valid", 0},
      {"before the first mark", -1, T::AnyFirst, "lowRuleMark not valid", 0},
      {"a real kind at its tick", 960, T::Bar, "value", 620},
      {"the clef change", 960, T::Clef, "value", 640},
      {"a real kind missing at the tick", 480, T::Bar, "could not find ruleMark", 0},
      {"a real kind between marks is not interpolated", 120, T::Division, "could not find ruleMark",
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Snap must make no difference in this direction, so each row has to give the same result with
    // it on and off.
    for (const Snap snap : {Snap::Off, Snap::On}) {
      const auto x = ruler->GetXOfTick(row.tick, row.type, snap);
      ASSERT_EQ(Outcome(x), row.outcome);
      // The x of an error row is only a filler and is not compared.
      if (x) {
        EXPECT_EQ(*x, row.x);
      }
    }
  }
}

TEST_F(RulerTest, LeftAndRightXAreTheEndsOfTheRangeOrZero) {
  const auto ruler = AddFirstSystem();
  EXPECT_EQ(ruler->GetLeftXPos(), 90);
  // The right end is the leftmost mark at the end tick 1920, at 1080, and not the closing bar at
  // 1100.
  EXPECT_EQ(ruler->GetRightXPos(), 1080);
  ruler->SetEndTick(5000);  // beyond the marks: logged, 0
  EXPECT_EQ(ruler->GetRightXPos(), 0);
}

TEST_F(RulerTest, TickOfXTable) {
  const auto ruler = AddFirstSystem();
  // This ruler starts at tick 1920, where the first one ends. A tick of 1920 would therefore
  // belong to the next system, which is why the first ruler's answers stop at 1919.
  const auto other = MakeRuler(400, 640, 1920, 3840);
  const struct {
    const char* name;
    int x;
    Snap snap;
    bool otherRulerCurrent;
    Tick tick;
  } rows[] = {
      {"left of the first mark", 50, Snap::On, false, 0},
      {"right of the last mark", 1200, Snap::Off, false, 1919},
      {"half-way with snap takes the right mark", 250, Snap::On, false, 240},
      {"nearer the left mark", 249, Snap::On, false, 0},
      {"nearer the right mark", 251, Snap::On, false, 240},
      {"half-way without snap interpolates", 250, Snap::Off, false, 120},
      {"quarter-way without snap", 225, Snap::Off, false, 60},
      {"on a mark", 300, Snap::Off, false, 240},
      {"snapping to the end of the current ruler takes the left mark", 1050, Snap::On, false, 1680},
      {"the end of another ruler is not special; the end tick is lowered", 1050, Snap::On, true,
       1919},
      {"between marks at one tick", 610, Snap::Off, false, 960},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The current ruler is part of the input and is set again for each row: x 1050 with snap gives
    // 1680 while this ruler is current, but 1919 while the other one is.
    layout.SetCurrentRuler(row.otherRulerCurrent ? other : ruler);
    EXPECT_EQ(ruler->GetTickOfX(row.x, row.snap), row.tick);
  }
  // With no marks there is nothing to clamp to, and the answer is -1, not the start tick.
  EXPECT_EQ(MakeRuler(0, 100, 0, 960)->GetTickOfX(10, Snap::On), -1);
}

TEST_F(RulerTest, RuleMarkOfXTakesTheNearestAllowedMark) {
  const auto ruler = AddFirstSystem();
  // The bars stand at 90, 620 and 1100. The middle of the last two is 860, where the tie goes to
  // the right bar; 859 is 239 from 620 and 241 from 1100, so it goes left. Kinds outside the list
  // are passed over even when nearer: 700 has a division of its own but gives 620.
  const std::vector<RuleMarkType> bars{T::Bar};
  const struct {
    int x;
    int markX;
  } rows[] = {{0, 90}, {90, 90}, {700, 620}, {860, 1100}, {859, 620}, {5000, 1100}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.x);
    const auto mark = ruler->GetRuleMarkOfX(row.x, bars);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->x, row.markX);
    EXPECT_EQ(mark->type, T::Bar);
  }
  const std::vector<RuleMarkType> triplets{T::Triplet};
  EXPECT_EQ(Outcome(ruler->GetRuleMarkOfX(400, triplets)), "filteredMarks expected to have values");
  // All kinds are allowed here, so the error comes from the empty mark list itself and differs
  // from that of a filter which leaves nothing.
  EXPECT_EQ(Outcome(MakeRuler(0, 100, 0, 960)->GetRuleMarkOfX(400, AllRuleMarkTypes)),
            "m_list expected to have values");
  EXPECT_EQ(ruler->GetRuleMarkOfX(640, AllRuleMarkTypes)->type, T::Clef);
}

TEST_F(RulerTest, JustifyStretchesFromTheFirstMarkWithASinglePrecisionScale) {
  auto ruler =
      MakeRuler(0, 100, 0, 960, {{100, 0, T::Bar}, {200, 240, T::Division}, {400, 480, T::Bar}});
  // The first mark stays at 100 and the span grows from 300 to 600, a scale of 2: 200 moves to 100
  // + 100 * 2 = 300 and 400 to 700.
  ruler->Justify(700);
  EXPECT_EQ(Xs(*ruler), (std::vector<int>{100, 300, 700}));

  // 7/10 in single precision is just below 0.7: the last mark stops one short.
  auto narrow = MakeRuler(0, 100, 0, 960, {{0, 0, T::Bar}, {10, 240, T::Bar}});
  narrow->Justify(7);
  EXPECT_EQ(Xs(*narrow), (std::vector<int>{0, 6}));

  // Both marks share one x, so the span is zero and no scale can be formed; the marks stay where
  // they are.
  auto flat = MakeRuler(0, 100, 0, 960, {{50, 0, T::Bar}, {50, 240, T::Division}});
  flat->Justify(900);
  EXPECT_EQ(Xs(*flat), (std::vector<int>{50, 50}));
  auto empty = MakeRuler(0, 100, 0, 960);
  empty->Justify(900);
  EXPECT_TRUE(empty->GetMarks().empty());
}

TEST_F(RulerTest, TruncateAfterNextBarKeepsUpToTheBarAtOrAfterTheTick) {
  auto ruler = MakeRuler(100, 340, 0, 1920, TwoBarMarks());
  ruler->TruncateAfterNextBar(1940);  // no bar from there: nothing removed
  EXPECT_EQ(ruler->GetMarks().size(), TwoBarMarks().size());
  // The cuts run from right to left because each one works on what the last left. From 300 the
  // next bar is at 960 and becomes the last mark; from 0 the bar at that very tick counts, so it
  // alone ends the list.
  ruler->TruncateAfterNextBar(300);
  EXPECT_EQ(ruler->GetMarks().back(), (RuleMark{620, 960, T::Bar}));
  ruler->TruncateAfterNextBar(0);
  EXPECT_EQ(ruler->GetMarks().back(), (RuleMark{90, 0, T::Bar}));
  ruler->ClearMarks();
  EXPECT_TRUE(ruler->GetMarks().empty());
}

TEST_F(RulerTest, PitchesMapToYUnderTheClefs) {
  const auto ruler = MakeRuler(100, 340, 0, 1920);
  // The lower stave starts in the bass clef and turns to treble at 960, so its y for a pitch
  // depends on the tick asked for.
  AddClef(lower, 960, kTrebleKind);
  EXPECT_EQ(ruler->GetYOfPitchOnStave(upper, 35), 190);  // middle C below the treble stave
  // A step is half a gap, 5 here: ten steps up from 35 lift y by 50, from 190 to 140.
  EXPECT_EQ(ruler->GetYOfPitchOnStave(upper, 45), 140);  // its top line
  EXPECT_EQ(ruler->GetYOfPitchOnStaveAtTick(upper, 35, 0), 190);
  EXPECT_EQ(ruler->GetYOfPitchOnStave(lower, 35), 310);              // the default clef is treble
  EXPECT_EQ(ruler->GetYOfPitchOnStaveAtTick(lower, 35, 0), 250);     // bass: above the stave
  EXPECT_EQ(ruler->GetYOfPitchOnStaveAtTick(lower, 29, 0), 280);     // bass middle line
  EXPECT_EQ(ruler->GetYOfPitchOnStaveAtTick(lower, 41, 1000), 280);  // treble from 960
  // The offset is measured from the ruler's top: y 280 less 100.
  EXPECT_EQ(*ruler->GetYOffsetFromPitchOnStave(lower, 29, 0), 180);

  // Each half is rounded away from zero: gap 5, one step above middle C is 2.5 up, so 3.
  context.lineGap = 5;
  EXPECT_EQ(ruler->GetYOfPitchOnStave(upper, 35), 100 + 30 + 15);
  EXPECT_EQ(ruler->GetYOfPitchOnStave(upper, 36), 100 + 30 + 15 - 3);
  EXPECT_EQ(ruler->GetYOfPitchOnStave(upper, 34), 100 + 30 + 15 + 3);
}

TEST_F(RulerTest, PitchOffsetErrorsInOrder) {
  const auto upperOnly = MakeRuler(100, 220, 0, 1920, {}, upper, upper);
  EXPECT_EQ(Outcome(upperOnly->GetYOffsetFromPitchOnStave(lower, 35, 0)),
            "Stave Lower not included in test set");
  EXPECT_EQ(upperOnly->GetYOfPitchOnStave(lower, 35), -1);
  EXPECT_EQ(upperOnly->GetYOfPitchOnStaveAtTick(lower, 35, 0), -1);

  // This stave is outside the ruler too, yet the error names the song: the stave's song is locked
  // before its place in the ruler is looked up.
  auto orphan =
      std::make_shared<Stave>(&context, std::weak_ptr<ISong>{}, &notifier, &undoManager, 0, 4, 4,
                              "Orphan", false, false, 0, 0, true, true, false, false);
  EXPECT_EQ(Outcome(upperOnly->GetYOffsetFromPitchOnStave(orphan, 35, 0)),
            "attempting to lock song");

  // In the song and in the ruler, this stave passes both earlier checks and fails only for want of
  // a clef.
  auto clefless = MakeStave("Clefless", 2);
  song->AddToList(clefless);
  const auto all = MakeRuler(100, 460, 0, 1920, {}, upper, clefless);
  const auto noClef = all->GetYOffsetFromPitchOnStave(clefless, 35, 0);
  ASSERT_FALSE(noClef);
  EXPECT_EQ(noClef.error().code, 0);  // the clef look-up's own error, passed on
  EXPECT_EQ(all->GetYOfPitchOnStaveAtTick(clefless, 35, 0), -1);
}

TEST_F(RulerTest, PitchesReadBackFromYUnderTheInitialClef) {
  const auto ruler = MakeRuler(100, 340, 0, 1920);
  AddClef(lower, 960, kTrebleKind);
  // Steps lie 5 apart: 192 is 2 below middle C's 190 and rounds back to 35, while 195 is a full
  // step down. On the lower stave 280 reads as 29, the bass reading, although the treble clef
  // added at 960 would make it 41.
  const struct {
    const char* name;
    bool onUpper;
    int y;
    int step;
  } rows[] = {
      {"middle C under the treble stave", true, 190, 35}, {"top line", true, 140, 45},
      {"rounded to the nearest step", true, 192, 35},     {"one step down", true, 195, 34},
      {"far below is raised to 5", true, 1000, 5},        {"bass middle line", false, 280, 29},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto pitch = ruler->GetPitchFromYPosOnStave(row.onUpper ? upper : lower, row.y);
    ASSERT_TRUE(pitch);
    EXPECT_EQ(pitch->step, row.step);
  }
  // B above middle C at 1000 is written on the treble clef's middle line, which reads as the
  // bass clef's D under the stave's initial clef.
  EXPECT_EQ(ruler->GetConfusedPitchAtTick(lower, 1000, 41)->step, 29);
  // At tick 0 the pitch is written and read under the same bass clef, so it comes back unchanged.
  EXPECT_EQ(ruler->GetConfusedPitchAtTick(lower, 0, 29)->step, 29);
}

TEST_F(RulerTest, AStaveOutsideTheRulerHasNoConfusedPitch) {
  // The y of a stave the ruler does not hold is -1: it is an error, never read as a position.
  const auto upperOnly = MakeRuler(100, 220, 0, 1920, {}, upper, upper);
  EXPECT_EQ(Outcome(upperOnly->GetConfusedPitchAtTick(lower, 0, 35)),
            "Stave Lower not included in test set");
}

TEST_F(RulerTest, StavesOfTheRulerAndTheNearestToY) {
  auto third = AddStave("Third", 2, 240, kTrebleKind);
  // The ruler begins at the lower stave, but the stave positions still count the upper stave's 120
  // above it, which puts the centres at 280 and 400 and the tie at 340.
  const auto ruler = MakeRuler(100, 460, 0, 1920, {}, lower, third);
  EXPECT_EQ(ruler->GetStaves(), (std::vector{lower, third}));
  EXPECT_TRUE(ruler->ContainsStave(third));
  EXPECT_FALSE(ruler->ContainsStave(upper));
  EXPECT_FALSE(ruler->ContainsStave(nullptr));
  EXPECT_EQ(ruler->GetStaveNearY(0), lower);    // the upper stave is not in the ruler
  EXPECT_EQ(ruler->GetStaveNearY(280), lower);  // lower centre 100 + 180
  EXPECT_EQ(ruler->GetStaveNearY(340), lower);  // a tie: the earlier stave
  EXPECT_EQ(ruler->GetStaveNearY(341), third);  // third centre 400
  EXPECT_TRUE(ruler->ContainsY(100));
  EXPECT_TRUE(ruler->ContainsY(460));
  EXPECT_FALSE(ruler->ContainsY(461));
  EXPECT_EQ(fmt::format("{}", *ruler), "(tick 0, 1920 y 100, 460)");
  EXPECT_EQ(RulerToString(*ruler), "(tick 0, 1920 y 100, 460)");
}

TEST_F(RulerTest, YInStaveBandWidensByTheNeighboursSpaces) {
  const auto ruler = AddFirstSystem();
  // Upper band 100..220, lower band 220..340; each neighbour adds 4 gaps.
  EXPECT_TRUE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, upper, 100));
  EXPECT_TRUE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, upper, 260));
  EXPECT_FALSE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, upper, 261));
  EXPECT_FALSE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, upper, 99));
  EXPECT_TRUE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, lower, 180));
  EXPECT_FALSE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, lower, 179));
  // Hiding the lower stave takes back the 4 gaps it lent on the display, so the upper band ends at
  // 220 again. The printer's answer does not change.
  lower->SetHidden(true);  // no shown neighbour below the upper stave any more
  EXPECT_FALSE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, upper, 221));
  EXPECT_TRUE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Printer, upper, 260));
}

TEST_F(RulerTest, ARulerOutlivingItsStavesAndSongAnswersNoStave) {
  auto gone = MakeStave("Gone", 0);
  const auto ruler = MakeRuler(100, 340, 0, 1920, {}, gone, gone);
  // MakeStave does not add the stave to the song, so this drops its last owner; the ruler does not
  // keep its staves alive.
  gone.reset();
  EXPECT_EQ(ruler->GetFirstStave(), nullptr);
  EXPECT_EQ(ruler->GetLastStave(), nullptr);
  // The upper stave still exists and is in the song, but without its end staves the ruler has no
  // range to hold it.
  EXPECT_FALSE(ruler->ContainsStave(upper));
  EXPECT_EQ(ruler->GetYOfPitchOnStave(upper, 35), -1);
  EXPECT_FALSE(ruler->IsYInStaveBand(graphics::OutputDeviceType::Display, upper, 150));

  const auto held = MakeRuler(100, 340, 0, 1920);
  // The context and the fixture each own the song, so both must let go before it is destroyed. The
  // upper and lower staves live on in the fixture, which leaves the missing song as the sole
  // reason for the empty answers.
  context.song.reset();
  song.reset();
  EXPECT_TRUE(held->GetStaves().empty());
  EXPECT_EQ(held->GetStaveNearY(150), nullptr);
}

}  // namespace
}  // namespace qv::test
