/*
 * Checks what the stave painter sends to a renderer for the stave lines, bar numbers, bar lines,
 * braces and titles of a stave. A test adds staves to the song, sets the painter's environment,
 * and draws one fake display object, whose kind chooses what is painted. The recording renderer
 * keeps the calls in order, so the tests compare shapes, texts and symbols and not pixels. The
 * environment is shared by the whole fixture and read anew at each draw, so a row that depends on
 * a setting has to set it first.
 */
#include "qvcore/display/stavepainter.h"

#include <gtest/gtest.h>

#include "qvcore/display/displayobject.h"
#include "qvcore/display/displaystave.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/songfixture.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "support/recordingrenderer.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Point = geom::Point<int>;

// The distance between two stave lines; the expected hook, brace and font sizes below are worked
// out from it.
constexpr int kLineGap = 20;

// A display object with neither a stave nor a ruler behind it, so a test gives just the kind, the
// place and the tick. The painter gets its stave separately, and the fixture's system range
// ignores the ruler it is asked about.
class FakeDisplay : public DisplayObject {
 public:
  FakeDisplay(DisplayObjectType kind, Point position, geom::Rect<int> rect, int tick = 0)
      : DisplayObject(position, rect, nullptr, kind, nullptr, tick) {}
};

class StavePainterTest : public SongTest {
 protected:
  // The callbacks capture the fixture and read the song when they are called, so staves added
  // later in a test are seen. Without a time signature a bar is 4 crotchets of 240 ticks, 960 in
  // all, and the one system runs from tick 0 to 3840, four such bars.
  StavePainterTest() {
    environment.lineGap = kLineGap;
    environment.textFont.faceName = "Serif";
    environment.textFont.size = -40.0F;
    environment.musicFontName = "QVW Symbols";
    environment.musicFontName2 = "QV3 Symbols2";
    environment.barForTick = [this](Tick tick) {
      return bl::TimeSigUtils::BarForTick(song->GetGlobalsList(), tick, 240, 4, 4);
    };
    environment.rulerTicks = [](const Ruler*) { return std::pair<Tick, Tick>{0, 3840}; };
    environment.nextStaveInRuler = [this](const Stave& stave) { return Neighbour(stave, 1); };
    environment.previousStaveInRuler = [this](const Stave& stave) { return Neighbour(stave, -1); };
  }

  // Uses the stave's number as its index in the song's list and gives null past either end, which
  // tells the painter that the group has no stave on that side.
  std::shared_ptr<Stave> Neighbour(const Stave& stave, int step) {
    const auto& staves = song->GetStaves();
    const int index = stave.GetStaveNumber() + step;
    if (index < 0 || index >= static_cast<int>(staves.size())) return nullptr;
    return staves[static_cast<std::size_t>(index)];
  }

  // The new stave's number is the count of staves before it is added, which is what lets Neighbour
  // use it as an index. A stave with `braceToLast` is joined to the one above it; the tests get a
  // bracket from brace type 1 and a curly brace from 0.
  std::shared_ptr<Stave> AddStave(const std::string& name, bool braceToLast, int braceType = 1) {
    auto stave = std::make_shared<Stave>(
        &context, song, &notifier, &undoManager, 0, 4, 4, name, false, braceToLast, braceType,
        static_cast<int>(song->GetStaves().size()), true, true, false, false);
    song->AddToList(stave);
    return stave;
  }

  // Makes a new painter and a new renderer for each call, so changes to `environment` take effect
  // at once and no records are left from an earlier draw.
  RecordingRenderer Draw(const Stave& stave, const IDisplayable& display) {
    RecordingRenderer renderer;
    StavePainter(stave, environment).Draw(renderer, display);
    return renderer;
  }

  StavePainter::Environment environment;
};

// The y of the position, 500, places the middle line, and the rectangle gives just the left and
// right ends, 100 and 900.
TEST_F(StavePainterTest, FiveLinesFromTheMiddleLineOutwards) {
  auto stave = AddStave("Piano", false);
  const auto renderer =
      Draw(*stave, FakeDisplay(DisplayObjectType::Stave, {100, 500}, {100, 420, 900, 580}));
  ASSERT_EQ(renderer.records.size(), 5U);
  // The order counts as well as the places: the middle line, then one gap up and down (480, 520),
  // then two gaps (460, 540).
  const std::vector<int> ys{500, 480, 520, 460, 540};
  for (std::size_t i = 0; i < ys.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& line = renderer.records[i];
    EXPECT_EQ(line.call, Call::Line);
    EXPECT_EQ(line.points, (std::vector<Point>{{100, ys[i]}, {900, ys[i]}}));
    EXPECT_EQ(line.pen->width, 5.0F);
    EXPECT_EQ(line.pen->colour, graphics::Colour(0xff000000));
  }
}

// The number is the start number plus the bars before the tick, and it is drawn when it is above
// zero. Tick 1920 with start 1 gives 1 + 1920 / 960 = 3, and tick 960 with start -5 gives -4,
// which draws nothing.
TEST_F(StavePainterTest, BarNumbersCountFromTheStartBarNumber) {
  auto stave = AddStave("Piano", false);
  struct Row {
    const char* name;
    int startBarNumber;
    int tick;
    const char* text;  // nullptr: nothing drawn
  };
  const std::vector<Row> rows{
      {"start 0: the first bar has no number", 0, 0, nullptr},
      {"start 0: the second bar shows 1", 0, 960, "1"},
      {"start 1: the first bar shows 1", 1, 0, "1"},
      {"start 1: the third bar", 1, 1920, "3"},
      {"negative numbers are not drawn", -5, 960, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    environment.startBarNumber = row.startBarNumber;
    const auto renderer = Draw(*stave, FakeDisplay(DisplayObjectType::BarNumber, {300, 400},
                                                   {250, 360, 350, 400}, row.tick));
    if (!row.text) {
      EXPECT_TRUE(renderer.records.empty());
      continue;
    }
    ASSERT_EQ(renderer.records.size(), 1U);
    const auto& text = renderer.records.front();
    EXPECT_EQ(text.call, Call::Text);
    EXPECT_EQ(text.text, row.text);
    // The text hangs on the object's position; its rectangle plays no part in the placing.
    EXPECT_EQ(text.points.front(), (Point{300, 400}));
    EXPECT_EQ(text.align, graphics::TextAlign::BaselineCentre);
    EXPECT_EQ(text.font, environment.textFont);
  }
}

// A stave drawn by its display object numbers its bars by the configured meter where the song has
// no time signature.
TEST_F(StavePainterTest, TheSongsStaveNumbersBarsByTheDefaultMeter) {
  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  const Font font{LogFont{}};
  // The context keeps plain pointers to these locals, so they are set before the stave is drawn
  // and have to outlive each draw in the loop.
  context.controlFlags = &flags;
  context.displaySettings = &display;
  context.font = &font;
  auto stave = AddStave("Piano", false);
  // This object carries the tick. The DisplayStave drawn below is made with kNoTick and an empty
  // rectangle, so the bar can be found just through the renderer's current object.
  const std::shared_ptr<IDisplayable> barNumber = std::make_shared<FakeDisplay>(
      DisplayObjectType::BarNumber, Point{300, 400}, geom::Rect<int>{250, 360, 350, 400}, 1440);
  struct Row {
    int numerator;
    int denominator;
    const char* text;  // of tick 1440, a crotchet being 240 ticks, counted from 1
  };
  // A bar of 4/4 is 960 ticks, of 3/4 and 6/8 720, and of 2/4 480. Tick 1440 therefore has 1, 2
  // and 3 whole bars before it, which counted from 1 gives bars 2, 3 and 4.
  for (const Row& row : {Row{4, 4, "2"}, Row{3, 4, "3"}, Row{2, 4, "4"}, Row{6, 8, "3"}}) {
    SCOPED_TRACE(row.text);
    flags.defaultNumerator = row.numerator;
    flags.defaultDenominator = row.denominator;
    RecordingRenderer renderer;
    renderer.currentObject = barNumber;
    DisplayStave(Point{}, geom::Rect<int>{}, stave, DisplayObjectType::BarNumber, nullptr, kNoTick)
        .Draw(renderer, {}, kNoTick);
    const auto texts = renderer.Of(Call::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts.front().text, row.text);
  }
}

// A stave with hidden lines shows a bar line just at the edges of its system, the left one with
// the left flag and the right one with the right flag. The edges are ticks 0 and 3840 from the
// fixture's system range, so tick 960 stays empty even with both flags set.
TEST_F(StavePainterTest, BarLinesOfAStaveWithHiddenLines) {
  auto shown = AddStave("Shown", false);
  auto hidden = AddStave("Hidden", false);
  hidden->SetLinesHidden(true);
  struct Row {
    const char* name;
    const Stave* stave;
    bool showLeft;
    bool showRight;
    int tick;
    bool drawn;
  };
  const std::vector<Row> rows{
      {"lines shown", shown.get(), false, false, 960, true},
      {"hidden, no flags, system start", hidden.get(), false, false, 0, false},
      {"hidden, no flags, system end", hidden.get(), false, false, 3840, false},
      {"hidden, right flag, system end", hidden.get(), false, true, 3840, true},
      {"hidden, right flag, system start", hidden.get(), false, true, 0, false},
      {"hidden, left flag, system start", hidden.get(), true, false, 0, true},
      {"hidden, both flags, inside the system", hidden.get(), true, true, 960, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    environment.showLeftBarLine = row.showLeft;
    environment.showRightBarLine = row.showRight;
    const auto renderer = Draw(*row.stave, FakeDisplay(DisplayObjectType::StaveBar, {400, 500},
                                                       {395, 460, 405, 540}, row.tick));
    EXPECT_EQ(!renderer.records.empty(), row.drawn);
  }
}

// The rectangle is filled as given, and a line is then drawn down it at the position's x, 400,
// from the top to the bottom. That second line depends on `verticalLineFix`, which is on unless a
// test turns it off.
TEST_F(StavePainterTest, BarLineIsAFilledBarWithItsCentreLine) {
  auto stave = AddStave("Piano", false);
  const FakeDisplay bar(DisplayObjectType::StaveBar, {400, 500}, {395, 460, 405, 540}, 960);
  auto renderer = Draw(*stave, bar);
  ASSERT_EQ(renderer.records.size(), 2U);
  EXPECT_EQ(renderer.records[0].call, Call::FillRectangle);
  EXPECT_EQ(renderer.records[0].rect, (geom::Rect<int>{395, 460, 405, 540}));
  EXPECT_EQ(renderer.records[1].call, Call::Line);
  EXPECT_EQ(renderer.records[1].points, (std::vector<Point>{{400, 460}, {400, 540}}));

  environment.verticalLineFix = false;
  renderer = Draw(*stave, bar);
  EXPECT_EQ(renderer.Of(Call::Line).size(), 0U);
}

// Each joined stave draws the piece of bracket between itself and the stave above. The top hook
// (182) belongs to the piece whose upper stave is not joined further up, the bottom hook (183) to
// the piece whose own stave has no joined stave after it.
TEST_F(StavePainterTest, BracketHooksCloseTheGroup) {
  auto top = AddStave("Top", false);
  auto middle = AddStave("Middle", true);
  auto bottom = AddStave("Bottom", true);
  // Gives Bottom a following stave that is not joined, so the group has to end because of the flag
  // and not because the list does.
  AddStave("Below", false);
  const FakeDisplay brace(DisplayObjectType::StaveBrace, {60, 700}, {60, 300, 120, 740});
  struct Row {
    const char* name;
    const Stave* stave;
    std::vector<SymbolIndex> symbols;
  };
  const std::vector<Row> rows{
      {"first joined pair: top hook only", middle.get(), {182}},
      {"last joined pair: bottom hook only", bottom.get(), {183}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto renderer = Draw(*row.stave, brace);
    std::vector<SymbolIndex> symbols;
    for (const auto& symbol : renderer.Of(Call::Symbol)) {
      symbols.push_back(symbol.symbol);
      EXPECT_EQ(symbol.font->faceName, "QVW Symbols");
      EXPECT_EQ(symbol.secondaryFont->faceName, "QV3 Symbols2");
      EXPECT_FLOAT_EQ(symbol.font->size, kLineGap * 5.29F);
    }
    EXPECT_EQ(symbols, row.symbols);
    const auto bars = renderer.Of(Call::FillRectangle);
    ASSERT_EQ(bars.size(), 1U);
    // The bar starts one gap right of the rectangle, at 80, and two gaps below its top, at 340.
    // Its width is 20 * 28 / 50 in whole numbers, 11, and it stops at 700, two gaps above the
    // bottom.
    EXPECT_EQ(bars.front().rect, (geom::Rect<int>{80, 340, 80 + kLineGap * 28 / 50, 700}));
  }
  (void)top;
}

// A single joined pair is both the first and the last of its group, so it gets both hooks, the
// bottom one drawn first. The bottom hook sits on the rectangle's bottom edge, 740, and the top
// one four gaps below its top edge, 300 + 80 = 380.
TEST_F(StavePainterTest, HookPositions) {
  AddStave("Top", false);
  auto alone = AddStave("Alone", true);
  const auto renderer =
      Draw(*alone, FakeDisplay(DisplayObjectType::StaveBrace, {60, 700}, {60, 300, 120, 740}));
  const auto symbols = renderer.Of(Call::Symbol);
  ASSERT_EQ(symbols.size(), 2U);
  EXPECT_EQ(symbols[0].symbol, 183);
  EXPECT_EQ(symbols[0].points.front(), (Point{60 + kLineGap, 740}));
  EXPECT_EQ(symbols[1].symbol, 182);
  EXPECT_EQ(symbols[1].points.front(), (Point{60 + kLineGap, 300 + 4 * kLineGap}));
}

TEST_F(StavePainterTest, CurlyBraceSpansTheRectangle) {
  AddStave("Right hand", false);
  auto left = AddStave("Left hand", true, 0);
  // The height, 780 - 300 = 480, sets the size of the symbol: with a gap of 20 the factor is (480
  // - 80) / 160 = 2.5. One symbol is scaled to fit, with no bar and no hooks.
  const FakeDisplay brace(DisplayObjectType::StaveBrace, {60, 700}, {60, 300, 120, 780});
  const auto renderer = Draw(*left, brace);
  ASSERT_EQ(renderer.records.size(), 1U);
  const auto& symbol = renderer.records.front();
  EXPECT_EQ(symbol.symbol, 180);
  EXPECT_EQ(symbol.points.front(), (Point{60, 700}));
  // (480 - 4g) / 8g of the music-font size g × 5.29
  EXPECT_FLOAT_EQ(symbol.font->size, 2.5F * kLineGap * 5.29F);
}

// A title starts at the top left of the rectangle, {10, 400}, and not at the position, which is
// left at {0, 0} to tell the two apart. A name that begins with # hides both kinds of title.
TEST_F(StavePainterTest, Titles) {
  const FakeDisplay full(DisplayObjectType::StaveTitle, {0, 0}, {10, 400, 90, 440});
  const FakeDisplay shortTitle(DisplayObjectType::StaveShortTitle, {0, 0}, {10, 400, 90, 440});
  struct Row {
    const char* name;
    std::string staveName;
    // No value means that the short title is the whole name.
    std::optional<int> shortLength;
    const IDisplayable* display;
    const char* text;
  };
  const std::vector<Row> rows{
      {"full title", "Violin", std::nullopt, &full, "Violin"},
      {"short title cut to its length", "Violin", 3, &shortTitle, "Vio"},
      {"short title without a length", "Violin", std::nullopt, &shortTitle, "Violin"},
      {"# hides the title", "#Violin", std::nullopt, &full, nullptr},
      {"# hides the short title", "#Violin", 3, &shortTitle, nullptr},
      {"an empty name has no title", "", std::nullopt, &full, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    environment.shortTitleLength = row.shortLength;
    auto stave = MakeTestStave(row.staveName);
    const auto renderer = Draw(*stave, *row.display);
    if (!row.text) {
      EXPECT_TRUE(renderer.records.empty());
      continue;
    }
    ASSERT_EQ(renderer.records.size(), 1U);
    EXPECT_EQ(renderer.records.front().text, row.text);
    EXPECT_EQ(renderer.records.front().points.front(), (Point{10, 400}));
    EXPECT_EQ(renderer.records.front().align, graphics::TextAlign::TopLeft);
  }
}

// A kind the painter has no drawing for is passed over without a record and without an error.
TEST_F(StavePainterTest, OtherDisplayKindsDrawNothing) {
  auto stave = AddStave("Piano", false);
  const auto renderer = Draw(*stave, FakeDisplay(DisplayObjectType::Event, {0, 0}, {0, 0, 10, 10}));
  EXPECT_TRUE(renderer.records.empty());
}

}  // namespace
}  // namespace qv::test
