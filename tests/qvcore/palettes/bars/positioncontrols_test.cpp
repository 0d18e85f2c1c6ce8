#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcore/model/iplaymarkers.h"
#include "qvcore/palettes/playbarrange.h"
#include "qvcore/palettes/readoutposition.h"
#include "qvcore/palettes/recordstrip.h"
#include "qvcore/playback/playbackfixture.h"

namespace qv::test {
namespace {

TEST(PlayBarRangeTest, TheBarNeverHasMoreThan32000Units) {
  struct Row {
    const char* name;
    Tick extent;
    int divisor;
    int max;
    int line;
  };
  const std::vector<Row> rows{{"empty song", 0, 1, 0, 1},
                              {"below the limit", 31999, 1, 31999, 159},
                              {"at the limit", 32000, 2, 16000, 80},
                              {"long song", 100000, 4, 25000, 125},
                              {"negative extent", -5, 1, 0, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto settings = RefreshPlayBarRange(row.extent, kNoTick, {0, 0});
    EXPECT_EQ(settings.divisor, row.divisor);
    EXPECT_EQ(settings.range, (ScrollRange{0, row.max}));
    EXPECT_EQ(settings.lineSize, row.line);
    EXPECT_EQ(settings.pageSize, 10 * row.line);
    EXPECT_EQ(settings.position, 0);
  }
  EXPECT_EQ(PlayBarTickOfUnits(1000, 4, 100000), 4000);
  EXPECT_EQ(PlayBarTickOfUnits(25001, 4, 100000), 100000);
  EXPECT_EQ(PlayBarUnitsOfTick(4000, 4), 1000);
}

TEST(PlayBarRangeTest, TheThumbIsTheMarkerScaledFromThePreviousRange) {
  // The marker at unit 500 of an old range 0..1000 lands half way along the new one.
  EXPECT_EQ(RefreshPlayBarRange(100000, 2000, {0, 1000}).position, 12500);
  // The marker at the old minimum, or an old empty range, puts the thumb at 0.
  EXPECT_EQ(RefreshPlayBarRange(100000, 0, {0, 1000}).position, 0);
  EXPECT_EQ(RefreshPlayBarRange(100000, 2000, {7, 7}).position, 0);
}

TEST(RecordStripTest, MarkersScaleBetweenTheMarginsAndReleaseOrdersTheRange) {
  RecordStrip strip(24);
  strip.Refresh(1000, 248, 250, 750);  // 200 pixels for 1000 ticks
  EXPECT_EQ(strip.From().x, 74);
  EXPECT_EQ(strip.To().x, 174);
  // A press away from both markers drags nothing, yet a release sets the range as shown.
  EXPECT_FALSE(strip.Press(120));
  EXPECT_FALSE(strip.Move(130, 10));
  EXPECT_EQ(strip.Release(), (RecordStrip::Range{250, 750}));
  // Dragging the to-marker past the from-marker swaps the ends.
  ASSERT_EQ(strip.Press(177), 0);
  EXPECT_EQ(strip.Move(30, 10), (geom::Rect<int>{171, 0, 178, 9}));
  EXPECT_EQ(strip.To().x, 30);
  EXPECT_EQ(strip.DraggedTick(), 30);
  EXPECT_EQ(strip.Release(), (RecordStrip::Range{30, 250}));
  // Beyond the right margin the marker stops at it.
  ASSERT_TRUE(strip.Press(30));
  strip.Move(500, 10);
  EXPECT_EQ(strip.To().x, 224);
  EXPECT_EQ(strip.Release(), (RecordStrip::Range{250, 1000}));
}

TEST(RecordStripTest, ATypedPositionMovesTheLastDraggedMarker) {
  RecordStrip strip(24);
  strip.Refresh(1000, 248, 250, 750);
  EXPECT_FALSE(strip.TypePosition(500));  // nothing dragged yet
  ASSERT_TRUE(strip.Press(74));
  strip.Move(80, 10);
  strip.Release();
  EXPECT_TRUE(strip.TypePosition(500));
  EXPECT_EQ(strip.From().x, 124);
  EXPECT_EQ(strip.Press(124), 500);  // the typed tick comes back on the next press
  strip.Release();
  EXPECT_TRUE(strip.TypePosition(2147483647));  // far past the song: at the strip's end
  EXPECT_EQ(strip.From().x, 224);
}

TEST(RecordStripTest, AStripNoWiderThanItsMarginsMapsNothing) {
  for (const int width : {0, 30, 48}) {
    SCOPED_TRACE(width);
    RecordStrip strip(24);
    strip.Refresh(1000, width, 250, 750);
    EXPECT_FALSE(strip.Maps());
    EXPECT_EQ(strip.From().x, 24);
    ASSERT_TRUE(strip.Press(24));
    strip.Move(40, 10);
    EXPECT_FALSE(strip.Release());
    EXPECT_FALSE(strip.TypePosition(100));
  }
  RecordStrip empty(24);
  empty.Refresh(0, 248, -1, -1);
  EXPECT_FALSE(empty.Maps());
}

class ReadoutTest : public PlaybackFixture {};

TEST_F(ReadoutTest, PositionsAreShownAndReadAsBarBeatTickFromOne) {
  EXPECT_EQ(FormatPosition({.bar = 0, .beat = 2, .tick = 15, .oneBased = BarBeatTick::kOneBased}),
            "1:3:15");
  EXPECT_EQ(FormatPosition({.bar = 0, .beat = 2, .tick = 15, .relative = true}), "0:2:15");
  // 4/4 at 240 ticks a crotchet: a bar is 960 ticks.
  EXPECT_EQ(ReadoutText(context, 0), "1:1:0");
  EXPECT_EQ(ReadoutText(context, 960 * 2 + 240 + 15), "3:2:15");
  EXPECT_EQ(ReadoutTick(context, "3:2:15"), 960 * 2 + 240 + 15);
  EXPECT_EQ(ReadoutTick(context, "3"), 960 * 2);
  EXPECT_EQ(ReadoutTick(context, "480T"), 480);
}

TEST_F(ReadoutTest, ABadOrOutOfRangePositionIsRefused) {
  for (const char* text : {"abc", "3:x", "+1:0:0", "99999999999", "3000000:1:0"}) {
    SCOPED_TRACE(text);
    const auto tick = ReadoutTick(context, text);
    ASSERT_FALSE(tick.has_value());
    EXPECT_FALSE(tick.error().description.empty());
  }
}

TEST_F(ReadoutTest, TheExtentIsTheLargestOfTheEndAndTheMarkers) {
  EXPECT_EQ(SongExtent(*song), song->GetMusicEndTick());
  song->GetPlayMarkers().SetRecordToTick(50000);
  EXPECT_EQ(SongExtent(*song), 50000);
}

}  // namespace
}  // namespace qv::test
