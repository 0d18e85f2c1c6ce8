/*
 * Checks how a scroller is fitted to a client area and a page size in pixels, and what the fit
 * reports: whether the bars must be set again and whether the view moved. Fitting again with equal
 * sizes reports no bar change.
 */
#include "qvcore/view/scrollerfit.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

constexpr ScrollerSettings kSettings{{2, 3}, {-2, 2}, false};

TEST(ScrollerFit, RangesCoverThePageInWholeUnits) {
  Scroller scroller;
  const ScrollerFit first = FitScrollerToPage(scroller, kSettings, {400, 300}, {1001.0, 1500.4});
  EXPECT_TRUE(first.barsChanged);
  EXPECT_FALSE(first.moved);
  // Partial units round up so that the page's last pixels can be reached: 1001 / 2 = 500.5 and
  // 1500.4 / 3 = 500.13 both give 501.
  EXPECT_EQ(scroller.X().range, 501);
  EXPECT_EQ(scroller.Y().range, 501);
  EXPECT_EQ(scroller.X().line, -2);
  EXPECT_FALSE(scroller.TrackMode());

  const ScrollerFit again = FitScrollerToPage(scroller, kSettings, {400, 300}, {1001.0, 1500.4});
  EXPECT_FALSE(again.barsChanged) << "nothing changed, nothing to set";
}

// A page that shrinks under a view scrolled to its end moves the view with it.
TEST(ScrollerFit, AShrinkingPageMovesAViewScrolledToItsEnd) {
  Scroller scroller;
  (void)FitScrollerToPage(scroller, kSettings, {400, 300}, {4000.0, 6000.0});
  ASSERT_TRUE(scroller.Perform(Scroller::Axis::Vertical, Scroller::Request::Bottom));
  const ScrollerFit fit = FitScrollerToPage(scroller, kSettings, {400, 300}, {2000.0, 3000.0});
  EXPECT_TRUE(fit.moved);
  EXPECT_TRUE(fit.barsChanged);
  EXPECT_EQ(scroller.Y().position, scroller.Y().range - scroller.Y().page);
  // A negative page size counts as empty. The range becomes 0 and the view, until now at the end,
  // goes back to 0, which is reported as a move.
  const ScrollerFit empty = FitScrollerToPage(scroller, kSettings, {400, 300}, {-5.0, -5.0});
  EXPECT_EQ(scroller.X().range, 0);
  EXPECT_EQ(scroller.Y().position, 0);
  EXPECT_TRUE(empty.moved);
}

}  // namespace
}  // namespace qv::test
