// Lyrics: the text's rectangle by alignment, the height of the baseline from the display
// pitch, the setters' undo rule, the drop onto a stave, the drawing through a renderer, and the
// verses of one lyric one under the other.

#include "qvcore/symbols/lyric.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "support/fixedtextmetrics.h"
#include "support/logcapture.h"
#include "support/pictureink.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;

class LyricTest : public SymbolFixture {
 protected:
  LyricTest() {
    lower = AddStave("Lower", 0, 100);
    BuildPage();
    LogFont font;
    // A negative height in a LogFont gives the character height rather than the cell height, and
    // weight 700 is what the renderer test later expects to arrive as bold.
    font.height = -16;
    font.weight = 700;
    font.SetFaceName("Times New Roman");
    times = SharedFont(font);
  }

  // The defaults put the lyric at tick 480 with pitch 31, four steps under the middle line's pitch
  // 35, which is 20 units below it at a line gap of 10.
  std::shared_ptr<Lyric> Make(const std::string& text, int alignment = alignment::kLeft,
                              int pitch = 31, Tick tick = 480) {
    auto lyric = std::make_shared<Lyric>(&context, song, &notifier, &undo, std::weak_ptr<Track>{},
                                         stave, tick, pitch, 0, text, times, alignment);
    song->AddToList(lyric);
    // Moves the song past the operation that added the lyric, so a test's own edits are counted
    // and undone apart from it.
    song->NextOperation();
    return lyric;
  }

  FixedTextMetrics metrics;
  SharedFont times;
  std::shared_ptr<Stave> lower;  // its middle line 100 below the first stave's
};

TEST_F(LyricTest, TextExtentDependsOnTheAlignment) {
  struct Row {
    int alignment;
    int left;
    int right;
  };
  // Five characters are 5 units wide. Centring halves that in whole numbers, 2 to the left and 3
  // to the right, while right alignment puts all 5 before the origin. The vertical bounds are the
  // same for all three rows.
  for (const Row& row : {Row{alignment::kCentred, -2, 3}, Row{alignment::kRight, -5, 0},
                         Row{alignment::kLeft, 0, 5}}) {
    SCOPED_TRACE(AlignmentName(row.alignment));
    const auto extent = Make("abcde", row.alignment)->GetTextExtent();
    EXPECT_EQ(extent,
              (geom::Rect<int>{row.left, FixedTextMetrics::kDescent - FixedTextMetrics::kHeight,
                               row.right, FixedTextMetrics::kDescent}));
  }
}

TEST_F(LyricTest, ExtentsAddALineGapOnEverySideAndXAdjustMovesTheText) {
  auto lyric = Make(std::string(30, 'x'));
  EXPECT_EQ(lyric->GetTextExtent(), (geom::Rect<int>{0, -12, 30, 3}));
  // A line gap of 10 goes on each side of the text's rectangle: 0 - 10, -12 - 10, 30 + 10 and 3 +
  // 10.
  EXPECT_EQ(lyric->GetExtents(), (geom::Rect<int>{-10, -22, 40, 13}));
  lyric->SetXAdjust(7);
  EXPECT_EQ(lyric->GetTextExtent(), (geom::Rect<int>{7, -12, 37, 3}));
}

TEST_F(LyricTest, MeasuresInThePageHeightOfItsFont) {
  (void)Make("la")->GetTextExtent();
  // The call above only serves to trigger a measurement. The fake metrics keep the last font they
  // were asked about, which shows that the height -16 was converted by the font height function
  // before measuring.
  EXPECT_EQ(metrics.lastFont.height, FontUtils::GetFontHeightFunction()(-16));
  EXPECT_EQ(metrics.lastFont.FaceName(), "Times New Roman");
}

TEST_F(LyricTest, BaselineStandsHalfALineGapPerPitchStepFromTheMiddleLine) {
  struct Row {
    int gap;
    int pitch;
    int below;  // the baseline's distance below the middle line
  };
  // Four steps at half of 10 make 20. One step at a gap of 9 is 4.5 and becomes 5. Pitch 39 lies
  // above the middle line, and since y grows downwards its offset is negative.
  for (const Row& row : {Row{10, 31, 20}, Row{9, 34, 5}, Row{10, 35, 0}, Row{10, 39, -20}}) {
    SCOPED_TRACE(row.pitch);
    context.lineGap = row.gap;
    // The middle line is taken from a lyric of pitch 35 under the same gap, so the rows compare
    // distances and don't depend on where the stave stands.
    const int middle = *Make("la", alignment::kLeft, 35)->GetY(Device::Display);
    EXPECT_EQ(*Make("la", alignment::kLeft, row.pitch)->GetY(Device::Display), middle + row.below);
  }
}

TEST_F(LyricTest, DisplayObjectStandsAtTheTicksXWithTheExtentsAround) {
  auto lyric = Make("abcde", alignment::kCentred, 31);
  const auto objects = lyric->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(objects.size(), 1U);
  const geom::Point<int> at{kFirstNoteX + 100, kMiddleLine + 20};
  EXPECT_EQ(objects.front()->GetPosition(), at);
  // The centred text spans -2 to 3 and -12 to 3 around its origin. The line gap of 10 widens that
  // to -12, -22, 13 and 13.
  EXPECT_EQ(objects.front()->GetRect(),
            (geom::Rect<int>{at.x - 12, at.y - 22, at.x + 13, at.y + 13}));
  EXPECT_EQ(objects.front()->GetDisplayType(), DisplayObjectType::Lyric);
}

TEST_F(LyricTest, EqualValuesAddNoUndoEntry) {
  auto lyric = Make("la", alignment::kRight);
  LogFont sameFont = times.GetLogFont();
  // Differs from the lyric's font only in the case of the face name, which must count as the same
  // font. A case-sensitive comparison would add an undo entry here.
  sameFont.SetFaceName("TIMES new roman");
  const auto before = UndoCount();
  // Drops what making the lyric announced, so that an event found below can only come from the
  // three setters.
  notifier.ClearRecords();
  lyric->SetText("la");
  lyric->SetFont(sameFont);
  lyric->SetAlignment(alignment::kRight);
  EXPECT_EQ(UndoCount(), before);
  EXPECT_TRUE(notifier.objectEvents.empty());
}

TEST_F(LyricTest, SettersUndoAndRedoTogether) {
  auto lyric = Make("la");
  // The three setters fall into this one operation, so a single Undo must take back text, font and
  // alignment, and a single Redo must bring back all three.
  song->StartNewOperation("Edit Lyric", kUndoableOperation);
  LogFont italic = times.GetLogFont();
  italic.italic = 1;
  lyric->SetText("lo");
  lyric->SetFont(italic);
  lyric->SetAlignment(alignment::kCentred);
  song->Undo();
  EXPECT_EQ(lyric->GetText(), "la");
  EXPECT_EQ(lyric->GetFont().GetLogFont().italic, 0);
  EXPECT_EQ(lyric->GetAlignment(), alignment::kLeft);
  song->Redo();
  EXPECT_EQ(lyric->GetText(), "lo");
  EXPECT_EQ(lyric->GetFont().GetLogFont().italic, 1);
  EXPECT_EQ(lyric->GetAlignment(), alignment::kCentred);
}

TEST_F(LyricTest, AFontWithoutDataIsTheContextsDefaultTextFont) {
  context.defaultFont.height = -13;
  context.defaultFont.SetFaceName("Serif");
  // The empty SharedFont has no LogFont of its own, so the font read back has to be the context's
  // default. The lyric needn't be in the song's list for this.
  auto lyric = std::make_shared<Lyric>(&context, song, &notifier, &undo, std::weak_ptr<Track>{},
                                       stave, 0, 31, 0, "la", SharedFont{}, alignment::kLeft);
  ASSERT_FALSE(lyric->GetFont().IsEmpty());
  EXPECT_EQ(lyric->GetFont().GetLogFont(), context.defaultFont);
}

TEST_F(LyricTest, PropertiesNameTheFontAndTheAlignment) {
  const auto properties = Make("la", alignment::kRight)->GetProperties();
  EXPECT_EQ(properties.at("text"), "la");
  EXPECT_EQ(properties.at("font"), "Times New Roman");
  EXPECT_EQ(properties.at("alignment"), "Right");
  // The two conversions treat the value 7 differently: it is named "Right", yet its text alignment
  // flags are 0, so the flags can't be inferred from the name.
  EXPECT_EQ(AlignmentName(7), "Right");
  EXPECT_EQ(AlignmentToTextAlign(7), 0U);
}

TEST_F(LyricTest, DropTakesTheTickThePitchUnderThePointerAndTheStave) {
  auto lyric = Make("la", alignment::kLeft, 31, 0);
  lyric->Start();
  // The cursor location says pitch 35, but the pointer is 10 units below the lower stave's middle
  // line. That is two steps of 5, so the pitch becomes 33: the point decides, not the location's
  // pitch.
  lyric->Finish(DropAt(960, lower, 35, {300, kMiddleLine + 100 + 10}));
  EXPECT_EQ(lyric->GetTick(), 960);
  EXPECT_EQ(lyric->GetPitch(), 33);
  EXPECT_EQ(lyric->GetStave(), lower);
  EXPECT_EQ(UndoName(), "Move Lyric");
  // One Undo has to restore tick, pitch and stave together, since the drop is a single operation.
  song->Undo();
  EXPECT_EQ(lyric->GetTick(), 0);
  EXPECT_EQ(lyric->GetPitch(), 31);
  EXPECT_EQ(lyric->GetStave(), stave);
  song->Redo();
  EXPECT_EQ(lyric->GetTick(), 960);
  EXPECT_EQ(lyric->GetStave(), lower);
}

TEST_F(LyricTest, DropOnAStaveWithoutAClefKeepsOnlyTheNewTick) {
  auto lyric = Make("la", alignment::kLeft, 31, 0);
  auto [bare, clef, keySig] = MakeStave(&context, song, &notifier, &undo, 0, 2, 2, "Bare", false,
                                        false, 0, 2, true, true, false, false);
  // The stave goes straight into the song's list and has no clef at the drop's tick, so no pitch
  // can be found on it. The drop then takes the tick, leaves pitch and stave as they were and logs
  // an error.
  song->GetStaves().push_back(bare);
  LogCapture log;
  lyric->Start();
  lyric->Finish(DropAt(480, bare, 27));
  EXPECT_EQ(lyric->GetTick(), 480);
  EXPECT_EQ(lyric->GetPitch(), 31);
  EXPECT_EQ(lyric->GetStave(), stave);
  EXPECT_NE(log.Text().find("error|"), std::string::npos);
  EXPECT_NE(log.Text().find("unable to get clef at tick 480"), std::string::npos);
}

TEST_F(LyricTest, DropWithoutAStaveOrWhilePlayingChangesNothing) {
  auto lyric = Make("la", alignment::kLeft, 31, 0);
  const auto before = UndoCount();
  lyric->Start();
  // This location has a valid tick and ruler but a null stave, which is enough to refuse the drop.
  lyric->Finish(CursorPos({300, 140}, {300, 140}, {300, 140},
                          CursorLocation(480, layout.GetRulerFromTick(480), nullptr, 31)));
  // The next drop has a stave and a new tick, so the player status alone must refuse it. The
  // checks at the end cover both drops.
  context.playerStatus = 0;
  lyric->Start();
  lyric->Finish(DropAt(480, stave, 27));
  EXPECT_EQ(lyric->GetTick(), 0);
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(LyricTest, RendererDrawsTheTextAtTheAdjustedBaselineInBlack) {
  auto lyric = Make("la", alignment::kCentred);
  lyric->SetXAdjust(4);
  lyric->Draw(renderer, {100, 200}, kNoTick);
  const auto texts = renderer.Of(RecordingRenderer::Call::Text);
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts.front().text, "la");
  // The adjustment of 4 moves x from 100 to 104, and y stays the baseline that was passed in.
  // Centring isn't worked into x but handed to the renderer as the alignment.
  EXPECT_EQ(texts.front().points.front(), (geom::Point<int>{104, 200}));
  EXPECT_EQ(texts.front().font->faceName, "Times New Roman");
  // The converted height is negated to give the renderer a positive size.
  EXPECT_EQ(texts.front().font->size, static_cast<float>(-FontUtils::GetFontHeightFunction()(-16)));
  EXPECT_TRUE(texts.front().font->bold);
  EXPECT_FALSE(texts.front().font->italic);
  EXPECT_EQ(*texts.front().colour, graphics::Colour(0xff000000));
  EXPECT_EQ(*texts.front().align, graphics::TextAlign::BaselineCentre);
}

TEST(LyricLinesTest, LineBreaksSplitTheVersesAndOuterBreaksAreDropped) {
  struct Row {
    std::string_view text;
    std::vector<std::string_view> lines;
  };
  // A carriage return with a line feed counts as one break, and the Unicode line and paragraph
  // separators split too. A break at either end is dropped, but an empty line in the middle stays.
  // Empty text still gives one empty line, so the result isn't empty.
  const std::vector<Row> rows{
      {"Nun", {"Nun"}},
      {"Nun\nDie", {"Nun", "Die"}},
      {"Nun\r\nDie", {"Nun", "Die"}},
      {"Nun\rDie", {"Nun", "Die"}},
      {"Nun\u2028Die\u2029Das", {"Nun", "Die", "Das"}},
      {"lala\r", {"lala"}},
      {"\r\nlala\n", {"lala"}},
      {"a\n\nb", {"a", "", "b"}},
      {"", {""}},
      {"\n", {""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TextLines(row.text), row.lines);
  }
}

TEST_F(LyricTest, TwoVersesStandOneUnderTheOtherNeverGlued) {
  auto lyric = Make("Nun\r\nDie", alignment::kCentred);
  // Both verses are 3 wide, so the centred text spans -1 to 2. The top stays that of a single line
  // and only the bottom moves, by one line height from 3 to 18.
  EXPECT_EQ(lyric->GetTextExtent(),
            (geom::Rect<int>{-1, FixedTextMetrics::kDescent - FixedTextMetrics::kHeight, 2,
                             FixedTextMetrics::kDescent + FixedTextMetrics::kHeight}));
  lyric->Draw(renderer, {100, 200}, kNoTick);
  const auto texts = renderer.Of(RecordingRenderer::Call::Text);
  ASSERT_EQ(texts.size(), 2U);
  EXPECT_EQ(texts[0].text, "Nun");
  // The first verse keeps the baseline passed in, and the second stands one line height of 15
  // below it, at 215.
  EXPECT_EQ(texts[0].points.front(), (geom::Point<int>{100, 200}));
  EXPECT_EQ(texts[1].text, "Die");
  EXPECT_EQ(texts[1].points.front(), (geom::Point<int>{100, 200 + FixedTextMetrics::kHeight}));
}

// Through the device context with the real text metrics: the two verses ink what the two
// words ink drawn apart, one cell height between their baselines.
TEST_F(LyricTest, TwoVersesOnTheDeviceContextInkBothLines) {
  // Puts aside the fixture's fixed metrics. This has to come before the extents are read, because
  // the step between the baselines must match the font that is really drawn.
  TextMetrics::Replace({});
  auto Picture = [](const std::function<void(gdi::DeviceContext&)>& draw) {
    auto made = gdi::Surface::MakeImage({300, 200}, 96);
    // An ASSERT can't be used here, because it returns without a value and this lambda returns the
    // surface.
    EXPECT_TRUE(made.has_value());
    auto surface = std::move(*made);
    gdi::DeviceContext dc(*surface);
    draw(dc);
    return surface;
  };
  auto verses = Make("Nun\nDie", alignment::kLeft);
  auto first = Make("Nun", alignment::kLeft);
  auto second = Make("Die", alignment::kLeft);
  const auto extent = first->GetTextExtent();
  // The height of one line's extent serves as the distance between the baselines.
  const int step = extent.bottom - extent.top;
  // With a step of zero both words would lie on one baseline, and the comparison could pass
  // without showing any stacking.
  ASSERT_GT(step, 0);
  const auto both = Picture([&](gdi::DeviceContext& dc) {
    verses->Draw(dc, {20, 60}, nullptr, kNoTick);
  });
  const auto apart = Picture([&](gdi::DeviceContext& dc) {
    first->Draw(dc, {20, 60}, nullptr, kNoTick);
    second->Draw(dc, {20, 60 + step}, nullptr, kNoTick);
  });
  // "Nun" has no descender, so ink this far below the first baseline belongs to the second verse.
  EXPECT_GT(InkIn(*both, {0, 60 + step / 2, 300, 200}).count, 0);
  EXPECT_EQ(Difference(*both, *apart).count, 0);
  const auto stacked = verses->GetTextExtent();
  EXPECT_EQ(stacked.bottom - stacked.top, 2 * step);
}

}  // namespace
}  // namespace qv::test
