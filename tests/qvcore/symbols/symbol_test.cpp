// Free symbols: the font height and text box of their definition, look-ups without regard to
// case, drawing whole characters on both surfaces, and moving them with undo.

#include "qvcore/symbols/symbol.h"

#include <gtest/gtest.h>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/services/idisplayable.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Point = geom::Point<int>;
using Rect = geom::Rect<int>;

class SymbolTest : public SymbolFixture {
 protected:
  SymbolTest() {
    // The second stave has to exist before BuildPage, which spans its system from the first to the
    // last stave the song holds at that moment.
    lower = AddStave("Lower", 0, 100);
    BuildPage();
    Define("Coda", u"\u00D8", {4, -6});
  }

  void Define(const std::string& title, const std::u16string& text, Point offset,
              int pointSize = 12) {
    context.symbolDefinitions.push_back(
        std::make_shared<SymbolDefinition>(title, "DejaVu Sans", pointSize, text, offset));
  }

  // The defaults put the symbol at x 360, the division of tick 480, and on the middle line, which
  // is pitch 35. The track pointer is left empty.
  std::shared_ptr<Symbol> AddSymbol(const std::string& name, Tick tick = 480, int pitch = 35) {
    auto symbol = std::make_shared<Symbol>(&context, song, &notifier, &undo, std::weak_ptr<Track>{},
                                           stave, tick, pitch, name, 70, 0);
    song->AddToList(symbol);
    return symbol;
  }

  std::shared_ptr<Stave> lower;
};

TEST_F(SymbolTest, FontHeightAndTextBoxFollowThePointSizeAndOffset) {
  // The height grows in proportion to the point size and is rounded to the nearest unit: cutting
  // off the fraction would give 39 for 17 points.
  EXPECT_EQ(Symbol::FontHeight(12, 10), 28);  // 28.22
  EXPECT_EQ(Symbol::FontHeight(17, 10), 40);  // 39.98
  // The text point is the offset plus one line gap on both axes: 4 + 10 and -6 + 10.
  EXPECT_EQ(Symbol::TextPoint({4, -6}, 0, 10), (Point{14, 4}));
  // The text is centred on x 14 with a gap of margin at each side: 14 - 15 - 10 = -11 and 14 + 15
  // + 10 = 39. The bottom lies two gaps under the baseline, 4 + 20 = 24.
  EXPECT_EQ(Symbol::ExtentsOfText({30, 20}, {4, -6}, 0, 10), (Rect{-11, -16, 39, 24}));
  // The 3 shifts the box to the right. Half of the odd width 31 is cut to 15, so the left edge is
  // 17 - 15 - 10 = -8, and the right edge keeps the full width: -8 + 31 + 20 = 43.
  EXPECT_EQ(Symbol::ExtentsOfText({31, 20}, {4, -6}, 3, 10), (Rect{-8, -16, 43, 24}));
}

TEST_F(SymbolTest, NamesFindTheirDefinitionWithoutRegardToCase) {
  for (const char* name : {"Coda", "cODA", "CODA"}) {
    SCOPED_TRACE(name);
    auto symbol = AddSymbol(name);
    ASSERT_EQ(symbol->FindDefinition(), context.symbolDefinitions.front());
    const auto shown = symbol->CreateDisplayObjects(graphics::OutputDeviceType::Display);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown.front()->GetPosition(), (Point{360, kMiddleLine}));
  }
  // A name without a definition is no error: the symbol has an empty box, no display object and
  // draws nothing.
  auto missing = AddSymbol("Segno");
  EXPECT_EQ(missing->GetExtents(), Rect{});
  EXPECT_TRUE(missing->CreateDisplayObjects(graphics::OutputDeviceType::Display).empty());
  missing->Draw(renderer, {0, 0}, kNoTick);
  EXPECT_TRUE(renderer.records.empty());
}

TEST_F(SymbolTest, ExtentsAreMeasuredWithAFontOfTheirOwn) {
  auto symbol = AddSymbol("coda");
  const Rect box = symbol->GetExtents();
  // A real glyph: wider than the two line gaps of margin, its top above the baseline.
  EXPECT_GT(box.right - box.left, 2 * kGap);
  // kGap - 6 is the baseline, 4: one gap plus the definition's vertical offset.
  EXPECT_LT(box.top, kGap - 6);
  EXPECT_EQ(box.bottom - (kGap - 6), 2 * kGap);
  // Measuring must not make the page window build a font.
  EXPECT_EQ(pageWindow.fontBuilds, 0);
}

TEST_F(SymbolTest, TheRendererGetsWholeCharactersInTheTracksFont) {
  // The last character lies beyond U+FFFF and takes two UTF-16 units, so converting the text unit
  // by unit would break it. At 17 points the font height is 40, which the renderer gets as a
  // negative size.
  Define("Bow", u"\u266F\u00E9\U0001D11E", {0, 0}, 17);
  auto symbol = AddSymbol("bow");
  symbol->Draw(renderer, {100, 200}, kNoTick);
  const auto texts = renderer.Of(Call::Text);
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts.front().text, "\u266F\u00E9\U0001D11E");
  EXPECT_EQ(texts.front().points.front(), (Point{110, 210}));
  EXPECT_EQ(texts.front().font->faceName, "DejaVu Sans");
  EXPECT_FLOAT_EQ(texts.front().font->size, -40.0F);
  EXPECT_EQ(texts.front().align, graphics::TextAlign::BaselineCentre);
  EXPECT_EQ(texts.front().colour->Argb(), symboldrawing::kOpaqueBlack);
}

TEST_F(SymbolTest, DrawingOnADeviceContextLeavesItsStateAsItWas) {
  auto surface = gdi::Surface::MakeImage({200, 200}, 96).value();
  gdi::DeviceContext dc(*surface);
  const unsigned align = dc.GetTextAlign();
  const auto font = dc.GetCurrentObject(gdi::ObjectKind::Font);
  AddSymbol("Coda")->Draw(dc, {50, 100}, nullptr, kNoTick);
  EXPECT_EQ(dc.GetTextAlign(), align);
  EXPECT_EQ(dc.GetCurrentObject(gdi::ObjectKind::Font), font);
}

TEST_F(SymbolTest, HalfStepsRoundAwayFromZero) {
  context.lineGap = 9;
  auto symbol = AddSymbol("Coda", 480, 36);
  // Pitch 36 is half a gap above the middle line: 4.5 becomes 5, giving 100 + 36 - 5 = 131.
  // Cutting off the fraction would give 132.
  EXPECT_EQ(symbol->GetY(graphics::OutputDeviceType::Display).value(), kRulerTop + 9 * 4 - 5);
}

TEST_F(SymbolTest, MovingIsOneUndoStepAndNeedsALiveStave) {
  auto symbol = AddSymbol("Coda", 480, 35);
  const auto steps = UndoCount();
  // The drop below agrees with itself: x 460 is the division of tick 960, and y 230 is one gap
  // above the lower middle line at 240, which is pitch 37.
  symbol->Start();
  // The pointer two steps above the lower stave's middle line.
  symbol->Finish(DropAt(960, lower, 37, {460, kMiddleLine + 100 - kGap}));
  EXPECT_EQ(UndoName(), "Move Symbol");
  // The count need only grow; that the move is one step shows when a single Undo brings back tick,
  // stave and pitch together.
  EXPECT_GT(UndoCount(), steps);
  EXPECT_EQ(symbol->GetTick(), 960);
  EXPECT_EQ(symbol->GetStave(), lower);
  EXPECT_EQ(symbol->GetPitch(), 37);
  song->Undo();
  EXPECT_EQ(symbol->GetTick(), 480);
  EXPECT_EQ(symbol->GetStave(), stave);
  EXPECT_EQ(symbol->GetPitch(), 35);
  song->Redo();
  EXPECT_EQ(symbol->GetStave(), lower);
  const auto moved = UndoCount();

  symbol->Start();
  symbol->Finish(DropAt(1440, nullptr));  // no stave under the pointer
  EXPECT_EQ(symbol->GetTick(), 960);
  EXPECT_EQ(UndoCount(), moved);

  // With the player status at 0 even a drop on a stave changes nothing and adds no undo step.
  context.playerStatus = 0;
  symbol->Start();
  symbol->Finish(DropAt(1440, stave));
  EXPECT_EQ(symbol->GetTick(), 960);
  EXPECT_EQ(UndoCount(), moved);
}

TEST_F(SymbolTest, PropertiesNameTheSymbol) {
  EXPECT_EQ(AddSymbol("Coda")->GetProperties().at("symbolName"), "Coda");
}

}  // namespace
}  // namespace qv::test
