/*
 * Checks ornaments: which symbols count as rests, where their glyphs stand, what they draw and how
 * a drop moves them. The fixture swaps the shared symbol map for a copy with a known offset for
 * one symbol, so the expected positions don't hang on the real map's value. Tests that need places
 * on the page call BuildPage first, then add ornaments to the song and read their height or
 * display objects. The drop tests run Start and then Finish, and compare tick, pitch, stave and
 * undo state afterwards.
 */
#include "qvcore/symbols/ornament.h"

#include <gtest/gtest.h>

#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Device = graphics::OutputDeviceType;
using Point = geom::Point<int>;

constexpr SymbolIndex kCrotchetRest = 116;
constexpr SymbolIndex kForte = 167;
constexpr SymbolIndex kFortissimo = 168;

class OrnamentTest : public SymbolFixture {
 protected:
  // The map is copied before it is changed, as the destructor needs the untouched one. Without
  // that restore the altered offset would leak into tests that run later in the same process.
  OrnamentTest() : savedMap(FontUtils::GetSymbolMap()) {
    auto map = savedMap;
    // The offset is a percentage of the glyph's size: -50 moves a glyph 20 wide by -10.
    map[kForte].offset = {-50, 0};
    FontUtils::ReplaceSymbolMap(map);
  }
  ~OrnamentTest() override { FontUtils::ReplaceSymbolMap(savedMap); }

  std::shared_ptr<Ornament> AddOrnament(Tick tick, int pitch, SymbolIndex symbol, int xAdjust = 0) {
    auto made = std::make_shared<Ornament>(&context, song, &notifier, &undo, std::weak_ptr<Track>{},
                                           stave, tick, pitch, symbol, xAdjust, Links{}, 14);
    song->AddToList(made);
    return made;
  }

  FontUtils::SymbolMap savedMap;
};

TEST_F(OrnamentTest, RestsAreTheTwentyOneRestSymbols) {
  // The rests form two ranges, 113 to 126 with fourteen symbols and 220 to 226 with seven. The
  // rows probe both ends of each range and the neighbours just outside.
  for (const auto& [symbol, rest] : std::vector<std::pair<SymbolIndex, bool>>{{112, false},
                                                                              {113, true},
                                                                              {126, true},
                                                                              {127, false},
                                                                              {219, false},
                                                                              {220, true},
                                                                              {226, true},
                                                                              {227, false},
                                                                              {kForte, false}}) {
    SCOPED_TRACE(symbol);
    Ornament ornament(&context, song, &notifier, &undo, symbol, 14);
    EXPECT_EQ(ornament.IsRest(), rest);
  }
}

TEST_F(OrnamentTest, GlyphOffsetAndExtentsFollowTheMapPercentages) {
  EXPECT_EQ(Ornament::GlyphOffset(kForte, {20, 30}), (Point{-10, 0}));
  EXPECT_EQ(Ornament::GlyphOffset(kForte, {21, 30}), (Point{-11, 0}));  // -10.5 rounds away
  // The sides reach half a line gap beyond the glyph: -10 - 5 on the left, and -10 + 20 + 5 on the
  // right.
  EXPECT_EQ(Ornament::ExtentsOfGlyph(kForte, {20, 30}, 10), (geom::Rect<int>{-15, -50, 15, 10}));
  // Half of a line gap of 9 rounds away from zero to 5.
  EXPECT_EQ(Ornament::ExtentsOfGlyph(kForte, {20, 30}, 9), (geom::Rect<int>{-15, -46, 15, 9}));
  // An id the map does not know has no offset.
  EXPECT_EQ(Ornament::GlyphOffset(41, {20, 30}), (Point{0, 0}));
}

TEST_F(OrnamentTest, DisplayPitchSetsTheHeightOnTheStave) {
  BuildPage();
  struct Row {
    int pitch;
    int y;
  };
  // Each pitch step is half the line gap of 10, counted from pitch 35 on the middle line: 31 lies
  // four steps below at +20, and 37 two steps above at -10.
  for (const auto& row : std::vector<Row>{{35, kMiddleLine},
                                          {31, kMiddleLine + 20},
                                          {37, kMiddleLine - 10},
                                          {39, kMiddleLine - 20}}) {
    SCOPED_TRACE(row.pitch);
    EXPECT_EQ(AddOrnament(480, row.pitch, kCrotchetRest)->GetY(Device::Display), row.y);
  }
}

TEST_F(OrnamentTest, DisplayObjectTakesTheHorizontalAdjustment) {
  BuildPage();
  const auto objects = AddOrnament(480, 35, kForte, 12)->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects[0]->GetDisplayType(), DisplayObjectType::Ornament);
  // Only the adjustment of 12 is added to the tick's x. The glyph's own offset isn't part of the
  // position and comes in when the symbol is drawn.
  EXPECT_EQ(objects[0]->GetPosition(), (Point{kFirstNoteX + 100 + 12, kMiddleLine}));
  // Tick 5000 lies beyond the page, which gives an empty list rather than an object at the edge.
  EXPECT_TRUE(AddOrnament(5000, 35, kForte)->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(OrnamentTest, DrawPlacesTheGlyphByItsOffsetInTheTrackColour) {
  renderer.symbolExtent = {20, 30};
  auto ornament = AddOrnament(480, 35, kForte);
  ornament->DrawSymbols(renderer, {300, kMiddleLine});
  auto drawn = renderer.Of(Call::Symbol);
  ASSERT_EQ(drawn.size(), 1U);
  // The glyph is 20 wide, so its offset of -50 percent moves it from 300 to 290.
  EXPECT_EQ(drawn[0].points.front(), (Point{290, kMiddleLine}));
  // The ornament was made with an empty track pointer, and the colour is then opaque black.
  EXPECT_EQ(drawn[0].pen->colour, graphics::Colour(0xff000000));
}

TEST_F(OrnamentTest, PropertiesNameTheSymbol) {
  EXPECT_EQ(AddOrnament(0, 35, kFortissimo)->GetProperties()["charCode"], "DYNFF");
  // The map has no entry for 41, and the property falls back to a fixed word.
  EXPECT_EQ(AddOrnament(0, 35, 41)->GetProperties()["charCode"], "Undefined");
}

TEST_F(OrnamentTest, DropMovesTickPitchAndStaveInOneOperation) {
  BuildPage();
  auto bass = AddStave("Bass", 1, 100);
  auto ornament = AddOrnament(480, 35, kCrotchetRest);
  ornament->Start();
  ornament->Finish(DropAt(960, bass, 31));
  EXPECT_EQ(ornament->GetTick(), 960);
  EXPECT_EQ(ornament->GetPitch(), 31);
  EXPECT_EQ(ornament->GetStave(), bass);
  EXPECT_EQ(UndoName(), "Move Ornament");
  // A single Undo must bring back tick, pitch and stave, which shows that the drop recorded them
  // as one step.
  song->Undo();
  EXPECT_EQ(ornament->GetTick(), 480);
  EXPECT_EQ(ornament->GetPitch(), 35);
  EXPECT_EQ(ornament->GetStave(), stave);
  song->Redo();
  EXPECT_EQ(ornament->GetPitch(), 31);
}

TEST_F(OrnamentTest, RefusedDropsChangeNothing) {
  BuildPage();
  auto ornament = AddOrnament(480, 35, kCrotchetRest);
  const auto before = UndoCount();
  context.playerStatus = 0;
  ornament->Start();
  ornament->Finish(DropAt(960, stave, 31));
  // Lifts the first reason for refusal, so the second drop can only be refused for its null stave.
  context.playerStatus = 2;
  ornament->Start();
  ornament->Finish(DropAt(960, nullptr, 31));
  EXPECT_EQ(ornament->GetTick(), 480);
  EXPECT_EQ(ornament->GetPitch(), 35);
  EXPECT_EQ(UndoCount(), before);
}

}  // namespace
}  // namespace qv::test
