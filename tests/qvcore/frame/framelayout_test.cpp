/*
 * Checks the frame's pixel arithmetic without a window: stacking the bars, the default size,
 * fitting to a monitor and accepting a saved placement. Rectangles are given as left, top, right,
 * bottom.
 */
#include "qvcore/frame/framelayout.h"

#include <gtest/gtest.h>

namespace qv::frame {
namespace {

TEST(FrameLayoutTest, BarsStackAtTheTopAndTheStatusLineSitsAtTheBottom) {
  // Bars are 28 high but start 27 apart, at 0, 27 and 54, so neighbours share a border line, and
  // they reach one pixel past both sides. The work area starts at 81 and ends at 576, above the 24
  // pixels of the status line. The page is measured inside the work area: 576 - 81 = 495.
  const ChildRects all = LayoutChildren(800, 600, {true, true, true});
  EXPECT_EQ(all.toolBar, (PixelRect{-1, 0, 801, 28}));
  EXPECT_EQ(all.playerBar, (PixelRect{-1, 27, 801, 55}));
  EXPECT_EQ(all.ruler, (PixelRect{-1, 54, 801, 82}));
  EXPECT_EQ(all.work, (PixelRect{0, 81, 800, 576}));
  EXPECT_EQ(all.page, (PixelRect{0, 0, 800, 495}));
  EXPECT_EQ(all.status, (PixelRect{-1, 576, 801, 600}));

  const ChildRects none = LayoutChildren(800, 600, {false, false, false});
  EXPECT_FALSE(none.toolBar || none.playerBar || none.ruler);
  EXPECT_EQ(none.work, (PixelRect{0, 0, 800, 576}));

  const ChildRects rulerOnly = LayoutChildren(800, 600, {false, false, true});
  EXPECT_EQ(rulerOnly.ruler, (PixelRect{-1, 0, 801, 28}));
  EXPECT_EQ(rulerOnly.work.top, 27);
}

TEST(FrameLayoutTest, TheDefaultSizeIsThreeQuartersByTwoThirdsOfTheDesktop) {
  // The result fits dividing before multiplying: 1025 / 3 = 341, times 2 = 682, where multiplying
  // first would give 683.
  EXPECT_EQ(DefaultFrameRect({0, 0, 1281, 1025}), (PixelRect{0, 0, 960, 682}));
}

// FitToMonitor gives two results: it clips the rectangle passed in and returns the placed one.
// Centring 400 by 200 on this monitor gives left (1280 - 400) / 2 = 440 and top (1000 - 200) / 2 =
// 400.
TEST(FrameLayoutTest, MonitorFitClipsAndMovesOnlyAsFarAsNeeded) {
  const PixelRect monitor{0, 0, 1280, 1000};
  struct Row {
    const char* name;
    PixelRect rect;
    unsigned flags;
    PixelRect clipped;
    PixelRect placed;
  } const rows[] = {
      {"inside stays", {100, 50, 500, 450}, kFitWorkArea, {100, 50, 500, 450}, {100, 50, 500, 450}},
      {"larger is cut",
       {-50, -20, 1400, 1100},
       kFitWorkArea,
       {0, 0, 1280, 1000},
       {0, 0, 1280, 1000}},
      {"outside is empty", {2000, 0, 2400, 300}, kFitWorkArea, {}, {0, 0, 0, 0}},
      {"centred", {0, 0, 400, 200}, kFitCentre, {0, 0, 400, 200}, {440, 400, 840, 600}},
      {"empty stays empty", {}, kFitWorkArea, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PixelRect rect = row.rect;
    EXPECT_EQ(FitToMonitor(rect, monitor, row.flags), row.placed);
    EXPECT_EQ(rect, row.clipped);
  }
}

TEST(FrameLayoutTest, AnEmptyOrOffScreenSavedPlacementIsIgnored) {
  const PixelRect workArea{0, 0, 1280, 1000};
  EXPECT_FALSE(SavedPlacement({}, workArea));
  EXPECT_FALSE(SavedPlacement({3000, 3000, 3500, 3400}, workArea));
  // The right edge, 200, lies left of the left edge, 300, so this counts as empty.
  EXPECT_FALSE(SavedPlacement({300, 300, 200, 400}, workArea));
  EXPECT_EQ(SavedPlacement({100, 100, 900, 700}, workArea), (PixelRect{100, 100, 900, 700}));
  // A placement partly off screen is cut, not moved: the left edge stays at 1000 and the right
  // drops from 1500 to 1280.
  EXPECT_EQ(SavedPlacement({1000, 100, 1500, 700}, workArea), (PixelRect{1000, 100, 1280, 700}));
}

}  // namespace
}  // namespace qv::frame
