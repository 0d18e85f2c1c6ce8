// Systems from a song: the tick steps of the spacing, the look-ups of global objects, the
// marks the ruler constructor places and the pages it counts.

#include "qvcore/layout/rulerconstructor.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "qvcore/display/font.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/layout/notespacing.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/songutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using T = RuleMarkType;

TEST(NoteSpacing, DivisionTicksAndMarkSteps) {
  const NoteSpacing plain(240, false, 1.0);
  EXPECT_EQ(plain.GetDivisionTicks(720, 160), 120);  // nearest is a dotted quaver: a quaver
  EXPECT_EQ(plain.GetDivisionTicks(960, 0), 240);
  EXPECT_EQ(plain.GetDivisionTicks(960, 120), 120);
  EXPECT_EQ(plain.GetNextMarkTick(0, 960, 240), 240);
  EXPECT_EQ(NoteSpacing(240, true, 1.0).GetNextMarkTick(0, 960, 240), 160);
  EXPECT_EQ(plain.GetNextMarkTick(960, 720, 480), 960 + 240);  // the bar's remainder
  // A tiny factor still steps the smallest division.
  EXPECT_EQ(NoteSpacing(240, false, 0.01).GetNextMarkTick(0, 960, 240), 30);
  // A crotchet too short for a smallest division with triplet thirds still advances.
  EXPECT_EQ(NoteSpacing(4, true, 0.01).GetNextMarkTick(7, 16, 1), 8);
  EXPECT_EQ(plain.GetNoteTypeTicks(NoteType::Quaver), 120);
  EXPECT_EQ(plain.GetNoteTypeTicks(NoteType::Invalid), 0);
}

class SongLookups : public PageTest {
 protected:
  template <typename Object, typename... Args>
  std::shared_ptr<Object> Add(Args&&... args) {
    auto object = std::make_shared<Object>(&context, song, &notifier, &undoManager,
                                           std::forward<Args>(args)...);
    song->AddToList(object);
    return object;
  }
  const OrderedObjectList& Globals() const { return song->GetGlobalsList(); }
  static bool Any(const MusicObjectImpl&) { return true; }
};

TEST_F(SongLookups, WidthsOfTimeSignaturesPadsAndCustomSpaces) {
  Add<TimeSig>(960, 12, 8, false);
  Add<TimeSig>(1920, 3, 4, false);
  Add<Pad>(480, 3);
  Add<CustomSpace>(std::weak_ptr<Stave>{}, 240, 150, true, 1);
  Add<CustomSpace>(std::weak_ptr<Stave>{}, 720, 150, false, 0);
  using namespace bl::SongUtils;

  EXPECT_EQ(NextTimeSig(Globals(), 0, 10), (TimeSigRecord{960, 40, 12, 8, true, true}));
  EXPECT_EQ(NextTimeSig(Globals(), 960, 10).width, 20);
  EXPECT_FALSE(NextTimeSig(Globals(), 1920, 10).found);
  EXPECT_EQ(NextPad(Globals(), 0, 9), (PadRecord{true, 14, 480}));
  EXPECT_EQ(NextPad(Globals(), 480, 9), PadRecord{});
  EXPECT_EQ(NextCustomSpace(Globals(), 0, 7, Any), (CustomSpaceRecord{true, 1, 11, 240}));
  EXPECT_EQ(NextCustomSpace(Globals(), 0, 30, Any).width, 45);
  // A space exactly at the tick is not "next"; a plain one gives its factor.
  EXPECT_EQ(NextCustomSpace(Globals(), 240, 30, Any), (CustomSpaceRecord{true, 0, 150, 720}));
  EXPECT_EQ(CustomSpaceAt(Globals(), 719, 30, Any).tick, 240);
  EXPECT_EQ(CustomSpaceAt(Globals(), 100, 30, Any), CustomSpaceRecord{});
  EXPECT_FALSE(
      NextCustomSpace(Globals(), 0, 30, [](const MusicObjectImpl&) { return false; }).found);
  EXPECT_EQ(TimeSigBefore(Globals(), 1919)->GetTick(), 960);
  EXPECT_EQ(TimeSigBefore(Globals(), 959), nullptr);
}

TEST_F(SongLookups, EndOfSongFlags) {
  auto first = Add<EndOfSong>(960);
  auto second = Add<EndOfSong>(1920);
  auto ignored = Add<EndOfSong>(2880);
  ignored->SetTreatAsEnd(false);
  ignored->SetIgnore(true);
  EXPECT_EQ(bl::SongUtils::EndOfSongTick(Globals()), 1920);
  EXPECT_EQ(bl::SongUtils::NextEndOfSong(Globals(), 959),
            (bl::SongUtils::EndOfSongRecord{true, true, true, 960}));
  EXPECT_EQ(bl::SongUtils::NextEndOfSong(Globals(), 1920),
            (bl::SongUtils::EndOfSongRecord{true, true, false, 2880}));
  second->SetTreatAsEnd(false);
  second->SetTreatAsPart(true);
  EXPECT_EQ(bl::SongUtils::EndOfSongTick(Globals()), 960);
}

// A mark whose tick is set in place keeps its list position: the look-ups still answer in list
// order, see the new tick at once, and pass over the song's other globals.
TEST_F(SongLookups, MarksSetInPlaceAnswerInListOrderAtOnce) {
  Add<TimeSig>(960, 3, 4, false);
  auto moved = Add<TimeSig>(1920, 2, 4, false);
  auto space = Add<CustomSpace>(std::weak_ptr<Stave>{}, 2880, 150, false, 0);
  for (Tick tick = 0; tick < 4000; tick += 100) Add<Tempo>(tick, 100);
  using namespace bl::SongUtils;
  const auto barAt = [&](Tick tick) {
    return bl::TimeSigUtils::BarLengthForTick(Globals(), tick, 240, 4, 4);
  };
  EXPECT_EQ(barAt(600), 960);
  EXPECT_EQ(NextTimeSig(Globals(), 960, 10).tick, 1920);
  EXPECT_EQ(CustomSpaceAt(Globals(), 2000, 30, Any), CustomSpaceRecord{});

  moved->SetTickRaw(480);
  space->SetTickRaw(100);
  struct Row {
    const char* name;
    Tick tick;
    Tick bar;
    bool nextSig;
    Tick spaceAt;
  };
  const Row rows[] = {
      {"before every mark", 50, 960, true, -1},
      {"the moved signature rules before the first", 600, 480, true, 100},
      {"the later one in list order rules after both", 1000, 480, false, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(barAt(row.tick), row.bar);
    EXPECT_EQ(NextTimeSig(Globals(), row.tick, 10).found, row.nextSig);
    const auto at = CustomSpaceAt(Globals(), row.tick, 30, Any);
    EXPECT_EQ(at.found ? at.tick : -1, row.spaceAt);
  }
  EXPECT_EQ(bl::TimeSigUtils::BarForTick(Globals(), 2400, 240, 4, 4), 4);
}

TEST(PadStretch, StepsOfHalfALineGapNeverBelowOne) {
  struct Case {
    int space, dx, gap, expected;
  } cases[] = {
      {2, 13, 8, 5},    // 13 / 4 = 3 more
      {2, 3, 8, 2},     // less than a step: unchanged
      {2, -400, 8, 1},  // far left: never below 1
      {2, 3, 1, 5},     // a line gap below 2 steps one unit, never divides by zero
      {2, 3, 0, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pad::StretchedSpace(c.space, c.dx, c.gap), c.expected)
        << c.space << " " << c.dx << " " << c.gap;
  }
}

class RulerConstructorTest : public SongLookups {
 protected:
  RulerConstructorTest()
      : pages(&context, &notifier, &constructor, [] { return TextMeasureFn{}; }) {
    context.displaySettings = &display;
    context.pageSize = &pageSize;
    context.pageDetails = &pages;
    context.font = &font;
    context.headWidth = 20;  // a beat is 60 wide
    context.controlFlags = &flags;
    display.spaceBeforeBarLine = 25;
    display.spaceAfterBarLine = 50;
    pageSize.SetPaperSize({10795, 13970});
    pageSize.SetMargins({635, 635, 635, 635});
  }
  std::shared_ptr<Ruler> NewRuler() {
    return Ruler::Make(&context, &notifier, 0, 240, upper, lower);
  }
  Tick Construct(const std::shared_ptr<Ruler>& ruler, Tick start, int right = 10000) {
    return RulerConstructor::ConstructRuler(context, Device::Display, ruler, start, 700, right,
                                            nullptr);
  }
  static std::vector<T> TypesAt(const Ruler& ruler, Tick tick) {
    std::vector<T> types;
    for (const auto& mark : ruler.GetMarks()) {
      if (mark.tick == tick) types.push_back(mark.type);
    }
    return types;
  }

  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  PageSize pageSize;
  Font font;
  RulerConstructor constructor;
  PageDetails pages;
};

TEST_F(RulerConstructorTest, MarksAtABarTickComeInTheirOrder) {
  AddClef(upper, 960, kBassKind);
  Add<KeySig>(upper, 960, KeySigDetails{10, 0}, 0);
  Add<TimeSig>(960, 3, 4, false);
  Add<Pad>(960, 2);
  Add<EndOfSong>(1680);
  auto ruler = NewRuler();
  EXPECT_EQ(Construct(ruler, 0), 1680);
  EXPECT_EQ(TypesAt(*ruler, 0), (std::vector{T::Bar, T::Clef, T::Division}));
  EXPECT_EQ(TypesAt(*ruler, 960),
            (std::vector{T::Pad, T::Bar, T::Clef, T::KeySig, T::TimeSig, T::Division, T::Pad}));
  EXPECT_EQ(TypesAt(*ruler, 1200), std::vector{T::Division});  // 3/4 from here
  EXPECT_EQ(TypesAt(*ruler, 1680), (std::vector{T::Pad, T::Bar}));
  EXPECT_EQ(ruler->GetStartTick(), 0);
  EXPECT_EQ(ruler->GetEndTick(), 1680);
  const auto& marks = ruler->GetMarks();
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end(),
                             [](const RuleMark& a, const RuleMark& b) { return a.x < b.x; }));
  EXPECT_EQ(marks.front().x, 700);
  // The song ends here; the last system is justified as the flags ask (by default).
  EXPECT_NEAR(marks.back().x, 10000, 1);
}

TEST_F(RulerConstructorTest, StartsAtOrAfterTheSongEnd) {
  Add<EndOfSong>(1920);
  auto ruler = NewRuler();
  EXPECT_EQ(Construct(ruler, 2880), kNoTick);
  EXPECT_TRUE(ruler->GetMarks().empty());
  EXPECT_EQ(Construct(ruler, 1920), 1920);  // ends at once
}

TEST_F(RulerConstructorTest, ABarWiderThanThePageStillEndsTheSystemAfterIt) {
  auto ruler = NewRuler();
  EXPECT_EQ(Construct(ruler, 0, 800), 960);
  EXPECT_EQ(ruler->GetEndTick(), 960);
  // Every later system advances one bar too, even starting beyond the right limit.
  EXPECT_EQ(RulerConstructor::ConstructRuler(context, Device::Display, NewRuler(), 960, 5000, 800,
                                             nullptr),
            1920);
}

TEST_F(RulerConstructorTest, SystemsEndAtTheLastBarThatFits) {
  auto ruler = NewRuler();
  const Tick end = Construct(ruler, 0, 3000);
  ASSERT_GT(end, 960);
  EXPECT_EQ(end % 960, 0);
  EXPECT_EQ(ruler->GetMarks().back().tick, end);  // the bar that did not fit is clipped
  EXPECT_NEAR(ruler->GetMarks().back().x, 3000, 1);
  EXPECT_EQ(Construct(NewRuler(), end, 3000), 2 * end);
}

TEST_F(RulerConstructorTest, TripletSpacingAdvancesEvenWithTinyDivisions) {
  context.useTriplets = true;
  context.ticksPerDivision = 120;
  Add<EndOfSong>(960);
  auto ruler = NewRuler();
  EXPECT_EQ(Construct(ruler, 0), 960);
  EXPECT_EQ(TypesAt(*ruler, 80), std::vector{T::Triplet});
  EXPECT_EQ(TypesAt(*ruler, 240), std::vector{T::Division});

  context.crotchetDuration = 4;  // divisions of one tick: thirds round to nothing
  context.ticksPerDivision = 1;
  Add<EndOfSong>(64);
  EXPECT_EQ(Construct(NewRuler(), 0), 64);
}

TEST_F(RulerConstructorTest, EndOfPartFollowsItsJustifyFlag) {
  auto part = Add<EndOfSong>(1920);
  part->SetTreatAsEnd(false);
  part->SetTreatAsPart(true);
  part->SetJustify(false);
  auto ruler = NewRuler();
  EXPECT_EQ(Construct(ruler, 0), 1920);
  EXPECT_LT(ruler->GetMarks().back().x, 9000);
  part->SetJustify(true);
  Construct(ruler, 0);
  EXPECT_NEAR(ruler->GetMarks().back().x, 10000, 1);
}

TEST_F(RulerConstructorTest, CustomSpacesWidenBarsAsFarAsTheyApply) {
  Add<EndOfSong>(3840);
  const auto barWidths = [this] {
    auto ruler = NewRuler();
    Construct(ruler, 0);
    std::vector<int> bars;
    for (const auto& mark : ruler->GetMarks()) {
      if (mark.type == T::Bar) bars.push_back(mark.x);
    }
    return std::vector<int>{bars[2] - bars[1], bars[3] - bars[2]};
  };
  flags.resizeRulers = false;
  auto ruler = NewRuler();
  Construct(ruler, 0);
  EXPECT_EQ(
      *ruler->GetXOfTick(960, T::Division, Snap::On) - *ruler->GetXOfTick(960, T::Bar, Snap::On),
      30);  // half a beat after the bar line
  const auto plain = barWidths();
  EXPECT_EQ(plain[0], plain[1]);
  auto space = Add<CustomSpace>(std::weak_ptr<Stave>{}, 960, 200, true, 0);  // to the bar's end
  auto widths = barWidths();
  EXPECT_GT(widths[0], plain[0] * 3 / 2);
  EXPECT_EQ(widths[1], plain[1]);
  space->SetAppliesTo(1);  // to the line's end
  widths = barWidths();
  EXPECT_EQ(widths[1], widths[0]);
  // A space of width 0 on a bar line leaves out the space after it.
  space->SetFactor(0);
  space->SetIsRelative(false);
  Construct(ruler, 0);
  EXPECT_EQ(ruler->GetXOfTick(960, T::Division, Snap::On),
            ruler->GetXOfTick(960, T::Bar, Snap::On));
}

TEST_F(RulerConstructorTest, WithoutClippingAnOverflowingBarKeepsItsMarks) {
  auto clipped = NewRuler();
  const Tick end = Construct(clipped, 0, 3000);
  flags.clipRulers = false;
  auto kept = NewRuler();
  EXPECT_EQ(Construct(kept, 0, 3000), end);
  EXPECT_GT(kept->GetMarks().back().tick, end);
  EXPECT_EQ(clipped->GetMarks().back().tick, end);
}

TEST_F(RulerConstructorTest, PagesCountRealSystems) {
  pageSize.SetPaperSize({10795, 2070});  // three systems a page
  context.headWidth = 200;               // of three bars each
  Add<EndOfSong>(960 * 40);
  EXPECT_EQ(pages.GotoPage(Device::Display, 1), 2);
  const PageRange first = pages.GetPage(1);
  EXPECT_EQ(first.startTick, 0);
  EXPECT_GT(first.endTick, 0);
  EXPECT_FALSE(layout.GetRulers().empty());
  EXPECT_EQ(layout.GetCurrentRuler(), layout.GetRulers().front());
  const int last = pages.PageForTick(Device::Display, 960 * 40 - 1);
  ASSERT_GT(last, 1);
  EXPECT_EQ(pages.GetPage(last).endTick, 960 * 40);
  EXPECT_EQ(pages.GetPage(2).startTick, first.endTick);
}

TEST_F(RulerConstructorTest, PagesWithBarsWiderThanThePageStillAdvance) {
  context.headWidth = 2000;
  Add<EndOfSong>(960 * 5);
  EXPECT_EQ(pages.PageForTick(Device::Display, 960 * 5 - 1), 1);
  EXPECT_EQ(pages.GetPage(1).endTick, 960 * 5);  // one bar a system, five systems
  EXPECT_EQ(layout.GetRulers().size(), 5U);
}

// Heads of no width space nothing: a triplet step is two thirds of a pixel, and no bar line has
// room around it, so the position never reaches the margin. The walk still ends, after a
// bounded number of steps, with a system of many bars.
using SystemWalkLimit = RulerConstructorTest;

TEST_F(SystemWalkLimit, ASystemThatNeverReachesTheMarginEndsAfterBoundedSteps) {
  context.headWidth = 0;
  context.useTriplets = true;
  display.spaceBeforeBarLine = 0;
  display.spaceAfterBarLine = 0;
  auto ruler = NewRuler();
  const Tick end = Construct(ruler, 0);
  EXPECT_GT(end, 960 * 10);
  EXPECT_EQ(ruler->GetEndTick(), end);
}

// A bar the system cannot hold ends the system at its bar line before it, and the clipping cuts
// off all of it: its walk stops once it runs past the margin. Unclipped, its marks are kept, so
// it is walked to its end.
using SystemWalkCost = RulerConstructorTest;

TEST_F(SystemWalkCost, TheBarASystemCannotHoldIsWalkedOnlyPastTheMargin) {
  const auto walk = [this] {
    const auto before = WorkDone(Work::StepsWalked);
    // The eighth bar's first step already passes the margin.
    const Tick end = Construct(NewRuler(), 0, 2800);
    return std::pair{end, WorkDone(Work::StepsWalked) - before};
  };
  const auto [end, clippedSteps] = walk();
  flags.clipRulers = false;
  const auto [keptEnd, keptSteps] = walk();
  ASSERT_EQ(keptEnd, end);
  EXPECT_LT(clippedSteps, keptSteps);
}

}  // namespace
}  // namespace qv::test
