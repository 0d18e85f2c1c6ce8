// The frame of a system: stave offsets, lines, braces, bar lines reaching up to joined staves,
// bar numbers by the song's numbering, titles and the clef and key repeated at a system's
// start; and the custom bar-number list.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/layout/barnumberlist.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/symbols/keysig.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;

TEST(BarNumberList, ReadsRangesSeparatedEveryWay) {
  struct Case {
    const char* text;
    std::vector<int> listed;
    std::vector<int> unlisted;
  } cases[] = {
      {"1, 5-8;12.end", {1, 5, 6, 8, 12, 13, INT_MAX}, {0, 2, 4, 9, 11}},
      {"8-5", {}, {5, 6, 8}},
      {"3:4\t+7", {3, 4, 7}, {5, 6}},
      {"3abc-5x", {3, 4, 5}, {2, 6}},
      {"x, 2-y", {0}, {1, 2}},                   // not a number: 0
      {"99999999999999", {INT_MAX}, {1, 1000}},  // too large: the end
      {"4-99999999999999", {4, 5, INT_MAX}, {3}},
      {"", {}, {0, 1}},
      {" ,;--..", {}, {0, 1}},
  };
  for (const auto& c : cases) {
    const BarNumberList list(c.text);
    for (int bar : c.listed) EXPECT_TRUE(list.Contains(bar)) << c.text << " " << bar;
    for (int bar : c.unlisted) EXPECT_FALSE(list.Contains(bar)) << c.text << " " << bar;
  }
}

class StavePlacement : public PageTest {
 protected:
  StavePlacement() {
    pageSize.SetPaperSize({2000, 2000});  // room for any title column of these tests
    pageSize.SetMargins({40, 40, 40, 40});
    context.pageSize = &pageSize;
    context.displaySettings = &display;
    lower->SetBraceToLast(true);
  }
  // Every display object of the ruler as (kind, index, rect).
  struct Made {
    Kind kind;
    Tick index;
    geom::Rect<int> rect;
    const MusicObjectImpl* object;
  };
  std::vector<Made> Place(const std::shared_ptr<Ruler>& ruler, bool firstOnPage = true,
                          Device device = Device::Display) {
    std::vector<Made> made;
    for (const auto& display : layout.ComputeStavesInRuler(device, ruler, firstOnPage, Measure)) {
      made.push_back({display->GetDisplayType(), display->GetTick(), display->GetRect(),
                      display->GetObject().get()});
    }
    return made;
  }
  static geom::Size<int> Measure(const std::string& text) {
    return {static_cast<int>(text.size()) * 10, 20};
  }
  static std::vector<Kind> Kinds(const std::vector<Made>& made) {
    std::vector<Kind> kinds;
    for (const auto& m : made) kinds.push_back(m.kind);
    return kinds;
  }
  static std::vector<Tick> NumberedTicks(const std::vector<Made>& made) {
    std::vector<Tick> ticks;
    for (const auto& m : made) {
      if (m.kind == Kind::BarNumber) ticks.push_back(m.index);
    }
    return ticks;
  }
  // A system of `bars` bars of 960 from `start`, a bar mark at every bar line.
  std::shared_ptr<Ruler> System(Tick start, int bars) {
    std::vector<RuleMark> marks;
    for (int i = 0; i <= bars; ++i) {
      marks.push_back({100 + 500 * i, start + 960 * i, RuleMarkType::Bar});
      if (i == 0) marks.push_back({120, start, RuleMarkType::KeySig});
    }
    return MakeRuler(100, 340, start, start + 960 * bars, marks);
  }

  PageSize pageSize;
  records::DisplaySettings display;
};

TEST_F(StavePlacement, FrameOfTheFirstSystem) {
  song->GetSettings().barNumberType = 1;  // all
  song->GetSettings().numberFromBar = 1;
  context.titlePosition = 0;  // above
  upper->SetScreenOffset(999);
  const auto made = Place(System(0, 2));
  const std::vector<Kind> expected{Kind::Stave,      Kind::StaveTitle, Kind::StaveBar,
                                   Kind::BarNumber,  Kind::StaveBar,   Kind::BarNumber,
                                   Kind::StaveBar,  // upper
                                   Kind::StaveBrace, Kind::Stave,      Kind::StaveTitle,
                                   Kind::StaveBar,   Kind::StaveBar,   Kind::StaveBar};  // lower
  EXPECT_EQ(Kinds(made), expected);
  EXPECT_EQ(upper->GetScreenOffset(), 0);
  EXPECT_EQ(lower->GetScreenOffset(), 120);
  // Lines from the left edge (margin + 2 gaps) to the last mark, around the middle line.
  EXPECT_EQ(made[0].rect, (geom::Rect<int>{60, 135, 1100, 185}));
  // No number at the system's end tick.
  EXPECT_EQ(NumberedTicks(made), (std::vector<Tick>{0, 960}));
  // The opening bar line of the lower stave reaches up to the upper; later ones do not
  // unless the stave is joined.
  EXPECT_EQ(made[10].rect.top, 280 - 20 - 120);
  EXPECT_EQ(made[11].rect.top, 280 - 20);
  lower->SetJoinToLast(true);
  EXPECT_EQ(Place(System(0, 2))[11].rect.top, 280 - 20 - 120);
  // The brace spans both staves.
  EXPECT_EQ(made[7].rect, (geom::Rect<int>{40, 280 - 40 - 120, 70, 320}));
}

TEST_F(StavePlacement, BarNumbersByTheSongsNumbering) {
  struct Case {
    int type;
    int interval;
    int fromBar;
    const char* custom;
    Tick start;
    std::vector<Tick> numbered;
  } cases[] = {
      {0, 0, 1, "", 0, {}},         // none
      {2, 0, 1, "", 3840, {3840}},  // first of each system
      {3, 4, 1, "", 0, {0}},        // every 4th: bars 1, 5, 9
      {3, 4, 1, "", 3840, {3840}},
      {3, 0, 1, "", 960, {960, 1920, 2880, 3840}},  // an interval below 1: each
      {3, -3, 1, "", 960, {960, 1920, 2880, 3840}},
      {1, 0, 3, "", 0, {1920, 2880}},                   // from bar 3
      {4, 0, 1, "1, 5-8;12.end", 0, {0}},               // bar 1; 5 is the end
      {4, 0, 1, "1, 5-8;12.end", 6720, {6720, 10560}},  // bars 8 and 12
  };
  for (const auto& c : cases) {
    song->GetSettings().barNumberType = c.type;
    song->GetSettings().barNumberInterval = c.interval;
    song->GetSettings().numberFromBar = c.fromBar;
    song->GetSettings().customBarNumbers = c.custom;
    const Tick bars = c.start == 6720 ? 5 : 4;
    EXPECT_EQ(NumberedTicks(Place(System(c.start, static_cast<int>(bars)))), c.numbered)
        << c.type << " " << c.interval << " " << c.custom << " " << c.start;
  }
}

TEST_F(StavePlacement, TitlesAndTheirColumn) {
  context.titlePosition = 2;  // left
  context.shortStaveTitleLength = 2;
  // The first system reserves the widest full title ("Upper", 50) and ends it there.
  auto made = Place(System(0, 1));
  EXPECT_EQ(made[0].rect.left, 60 + 50);
  EXPECT_EQ(made[1].kind, Kind::StaveTitle);
  EXPECT_EQ(made[1].rect, (geom::Rect<int>{40, 150, 90, 170}));
  // A later first system of a page with repeated titles: the short titles.
  context.repeatStaveTitles = true;
  made = Place(System(960, 1), true);
  EXPECT_EQ(made[0].rect.left, 60 + 20);
  const auto title = std::ranges::find(made, Kind::StaveShortTitle, &Made::kind);
  ASSERT_NE(title, made.end());
  EXPECT_EQ(title->rect.right - title->rect.left, 20);
  // Not the first of its page: no titles and no column.
  made = Place(System(960, 1), false);
  EXPECT_EQ(made[0].rect.left, 60);
  EXPECT_EQ(std::ranges::count(Kinds(made), Kind::StaveShortTitle), 0);
  // Disabled: none anywhere.
  context.titlePosition = 3;
  EXPECT_EQ(std::ranges::count(Kinds(Place(System(0, 1))), Kind::StaveTitle), 0);
}

TEST_F(StavePlacement, ClefAndKeyRepeatedAtASystemStart) {
  AddClef(upper, 480, kBassKind);
  song->AddToList(std::make_shared<KeySig>(&context, song, &notifier, &undoManager, upper, 0,
                                           KeySigDetails{10, 0}, 0));
  const auto made = Place(System(960, 1));
  std::vector<Made> repeated;
  for (const auto& m : made) {
    if (m.kind == Kind::RulerClef || m.kind == Kind::RulerKeySig) repeated.push_back(m);
  }
  // The upper stave's bass clef from 480 and its key; the lower stave's clef from 0.
  ASSERT_EQ(repeated.size(), 3U);
  EXPECT_EQ(repeated[0].kind, Kind::RulerClef);
  EXPECT_EQ(repeated[0].object->GetTick(), 480);
  EXPECT_EQ(repeated[0].index, 960);
  EXPECT_EQ(repeated[1].kind, Kind::RulerKeySig);
  EXPECT_EQ(repeated[1].rect.left - 120, repeated[1].object->GetExtents().left);
  EXPECT_EQ(repeated[2].kind, Kind::RulerClef);
  EXPECT_EQ(repeated[2].object->GetTick(), 0);
  // At the system's own start tick neither is repeated.
  for (const auto& m : Place(System(0, 1))) {
    EXPECT_NE(m.kind, Kind::RulerClef);
    EXPECT_NE(m.kind, Kind::RulerKeySig);
  }
}

TEST_F(StavePlacement, HiddenStavesAndMissingClefs) {
  upper->SetPrintable(false);
  const auto made = Place(System(0, 1), true, Device::Printer);
  EXPECT_EQ(lower->GetScreenOffset(), 0);  // takes the hidden stave's place
  for (const auto& m : made) EXPECT_EQ(m.object, lower.get());
  // The lower stave's opening bar reaches no stave above: none is shown.
  ASSERT_EQ(made[2].kind, Kind::StaveBar);
  EXPECT_EQ(made[2].rect.top, 160 - 20);

  auto bare = MakeStave("Bare", 2);
  song->AddToList(bare);
  auto ruler = MakeRuler(100, 460, 0, 960, {{100, 0, RuleMarkType::Bar}}, upper, bare);
  EXPECT_TRUE(Place(ruler).empty());
}

}  // namespace
}  // namespace qv::test
