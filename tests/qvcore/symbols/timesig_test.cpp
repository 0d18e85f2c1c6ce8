/*
 * Checks how a time signature is classified, drawn, shown on the staves, moved and edited. Tests
 * of pure calculations use signatures that are not filed in the song, while those for display,
 * dragging and undo file them first. Glyph places are compared as whole lists of symbol and point,
 * and display objects are read stave by stave from a built page. The moves go through Start and
 * then Finish, with the player status deciding whether a drop counts.
 */
#include "qvcore/symbols/timesig.h"

#include <gtest/gtest.h>

#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Point = geom::Point<int>;

class TimeSigTest : public SymbolFixture {
 protected:
  // Make only builds the object; this also files it in the song.
  std::shared_ptr<TimeSig> AddTimeSig(Tick tick, int numerator, int denominator,
                                      bool alternate = false) {
    auto timeSig = Make(tick, numerator, denominator, alternate);
    song->AddToList(timeSig);
    return timeSig;
  }
  std::shared_ptr<TimeSig> Make(Tick tick, int numerator, int denominator, bool alternate = false) {
    return std::make_shared<TimeSig>(&context, song, &notifier, &undo, tick, numerator, denominator,
                                     alternate);
  }
};

TEST_F(TimeSigTest, CompoundTimeIsAMultipleOfThreeOverEight) {
  struct Row {
    int numerator;
    int denominator;
    bool compound;
  };
  // A numerator of 0 counts as compound because 0 is a multiple of 3, so an incomplete signature
  // over 8 gives true. 6/4 fails on the denominator and 4/8 on the numerator.
  for (const auto& row : std::vector<Row>{{12, 8, true},
                                          {6, 8, true},
                                          {3, 8, true},
                                          {0, 8, true},
                                          {6, 4, false},
                                          {3, 4, false},
                                          {4, 8, false}}) {
    SCOPED_TRACE(testing::Message() << row.numerator << "/" << row.denominator);
    EXPECT_EQ(Make(0, row.numerator, row.denominator)->IsCompoundTime(), row.compound);
  }
}

TEST_F(TimeSigTest, ExtentsWidenForTwoDigits) {
  // Two digits in either number double the half width from 10 to 20: 12/8 has them above, 4/16
  // below. The height stays the same.
  EXPECT_EQ(Make(0, 12, 8)->GetExtents(), (geom::Rect<int>{-20, -20, 20, 20}));
  EXPECT_EQ(Make(0, 4, 16)->GetExtents(), (geom::Rect<int>{-20, -20, 20, 20}));
  EXPECT_EQ(Make(0, 9, 8)->GetExtents(), (geom::Rect<int>{-10, -20, 10, 20}));
  EXPECT_EQ(Make(0, 4, 4)->GetExtents(), (geom::Rect<int>{-10, -20, 10, 20}));
}

TEST_F(TimeSigTest, GlyphsAreCentredDigitsOrTheCommonTimeSymbol) {
  using Glyphs = symboldrawing::PlacedSymbols;
  const Point at{500, kMiddleLine};
  struct Row {
    const char* name;
    int numerator;
    int denominator;
    bool alternate;
    Glyphs expected;
  };
  // The digits of "12" stand 12 apart, at 488 and 500, which centres the pair on 500. A single
  // digit starts 6 left of the middle, at 494. The alternate flag gives one symbol at the lower
  // place for 4/4 and 2/2, but 3/4 keeps its numerals.
  const std::vector<Row> rows{
      {"12/4: advance 12", 12, 4, false, {{'1', {488, 140}}, {'2', {500, 140}}, {'4', {494, 160}}}},
      {"alternate 4/4", 4, 4, true, {{47, {500, 160}}}},
      {"alternate 2/2", 2, 2, true, {{45, {500, 160}}}},
      {"alternate 3/4 as numerals", 3, 4, true, {{'3', {494, 140}}, {'4', {494, 160}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Make(0, row.numerator, row.denominator, row.alternate)->GetSymbols(at), row.expected);
  }
  // 10 is the first number with a second digit, so the advance changes between these two values.
  EXPECT_EQ(TimeSig::DigitAdvance(10), 12);
  EXPECT_EQ(TimeSig::DigitAdvance(9), 10);
}

TEST_F(TimeSigTest, RendererDrawsDigitSymbolsInBlack) {
  auto timeSig = AddTimeSig(0, 3, 4);
  timeSig->DrawSymbols(renderer, {500, kMiddleLine});
  const auto drawn = renderer.Of(Call::Symbol);
  ASSERT_EQ(drawn.size(), 2U);
  // Digits are drawn by their character codes, so 51 is '3' and 52 is '4'.
  EXPECT_EQ(drawn[0].symbol, 51);
  EXPECT_EQ(drawn[1].symbol, 52);
  EXPECT_EQ(drawn[1].pen->colour, graphics::Colour(0xff000000));
}

TEST_F(TimeSigTest, OneDisplayObjectPerShownStaveOfTheSystem) {
  AddStave("Alto", 2, 100);
  auto hidden = AddStave("Hidden", 0, 200);
  hidden->SetHidden(true);
  AddStave("Bass", 1, 300);
  // Staves are added and one is hidden before the page is built, so that the page takes them in.
  BuildPage();
  const auto objects =
      AddTimeSig(0, 4, 4)->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(objects.size(), 3U);
  // The first stave gets the main object and the other shown ones get extras. The hidden stave at
  // 200 is skipped without closing the gap, so the last object stands at 300.
  const std::vector<std::pair<DisplayObjectType, int>> expected{
      {DisplayObjectType::TimeSig, kMiddleLine},
      {DisplayObjectType::TimeSigExtra, kMiddleLine + 100},
      {DisplayObjectType::TimeSigExtra, kMiddleLine + 300}};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[i]->GetDisplayType(), expected[i].first);
    EXPECT_EQ(objects[i]->GetPosition(), (Point{kTimeSigX, expected[i].second}));
  }
  // Without a time-signature mark the x is interpolated; without a system nothing is made.
  EXPECT_EQ(AddTimeSig(720, 3, 4)
                ->CreateDisplayObjects(graphics::OutputDeviceType::Display)[0]
                ->GetPosition()
                .x,
            410);
  EXPECT_TRUE(
      AddTimeSig(9999, 3, 4)->CreateDisplayObjects(graphics::OutputDeviceType::Display).empty());
}

TEST_F(TimeSigTest, MovesToTheDropTickButNeverFromTickZero) {
  BuildPage();
  auto first = AddTimeSig(0, 4, 4);
  auto later = AddTimeSig(960, 3, 4);
  // Counted after both signatures are filed, so any later difference comes from a drop.
  const auto before = UndoCount();
  first->Start();
  first->Finish(DropAt(480, stave));
  EXPECT_EQ(first->GetTick(), 0);
  EXPECT_EQ(UndoCount(), before);

  // The same drop to tick 480 succeeds below once the status is 2, so the status is what stops it
  // here.
  context.playerStatus = 0;
  later->Start();
  later->Finish(DropAt(480, stave));
  EXPECT_EQ(later->GetTick(), 960);
  EXPECT_EQ(UndoCount(), before);

  context.playerStatus = 2;
  later->Start();
  // A tempo mark refuses a drop without a stave, whereas a time signature accepts it.
  later->Finish(DropAt(480, nullptr));  // only the tick of the drop is used
  EXPECT_EQ(later->GetTick(), 480);
  EXPECT_EQ(UndoName(), "Move Time Signature");
  EXPECT_TRUE(displayList.needsRebuild);
  song->Undo();
  EXPECT_EQ(later->GetTick(), 960);
}

TEST_F(TimeSigTest, SettersPropertiesAndIncompleteSignatures) {
  auto timeSig = AddTimeSig(960, 5, 4);
  auto properties = timeSig->GetProperties();
  EXPECT_EQ(properties["numerator"], "5");
  EXPECT_EQ(properties["denominator"], "4");
  EXPECT_EQ(properties["isAlternateDisplay"], "0");
  EXPECT_FALSE(timeSig->NeedsEditWhenPlaced());
  // A 0 in either number marks the signature as incomplete, so each is tried alone.
  EXPECT_TRUE(Make(0, 0, 4)->NeedsEditWhenPlaced());
  EXPECT_TRUE(Make(0, 4, 0)->NeedsEditWhenPlaced());

  // One operation holds both setters, so a single undo turns 7/8 back into 5/4.
  song->StartNewOperation("Edit Time Signature", kUndoableOperation);
  timeSig->SetNumerator(7);
  timeSig->SetDenominator(8);
  song->Undo();
  EXPECT_EQ(timeSig->GetNumerator(), 5);
  EXPECT_EQ(timeSig->GetDenominator(), 4);
}

}  // namespace
}  // namespace qv::test
