#include "qvcore/view/scroller.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using Axis = Scroller::Axis;
using Request = Scroller::Request;

Scroller PageOf(int height, int client) {
  Scroller scroller;
  scroller.SetUnits(1, 1);
  scroller.SetLineSizes(-2, 2);
  scroller.SetClientSize({400, client});
  scroller.SetRange(1000, height);
  return scroller;
}

TEST(Scroller, PagesReportRealMovementAndStopAtTheEnds) {
  Scroller scroller = PageOf(1056, 400);
  EXPECT_FALSE(scroller.Perform(Axis::Vertical, Request::PageUp));
  EXPECT_TRUE(scroller.Perform(Axis::Vertical, Request::PageDown));
  EXPECT_EQ(scroller.Y().position, 400);
  EXPECT_TRUE(scroller.Perform(Axis::Vertical, Request::PageDown));
  EXPECT_EQ(scroller.Y().position, 656);  // the page's bottom at the window's bottom
  EXPECT_FALSE(scroller.Perform(Axis::Vertical, Request::PageDown));
  EXPECT_EQ(scroller.Y().position, 656);
  EXPECT_EQ(scroller.Origin(), (geom::Point<int>{0, -656}));
  // A page that fits does not scroll at all.
  Scroller fits = PageOf(300, 400);
  EXPECT_FALSE(fits.Perform(Axis::Vertical, Request::PageDown));
  EXPECT_FALSE(fits.Perform(Axis::Vertical, Request::Bottom));
}

TEST(Scroller, LinesWheelAndRangeChanges) {
  Scroller scroller = PageOf(1056, 400);
  EXPECT_TRUE(scroller.Perform(Axis::Vertical, Request::LineDown));
  EXPECT_EQ(scroller.Y().position, 2);
  // One notch down (delta -120) at 3 lines of 2 pixels.
  EXPECT_TRUE(scroller.Wheel(Axis::Vertical, -120, 3));
  EXPECT_EQ(scroller.Y().position, 8);
  // Scrolling by pages: one notch forward is a page up.
  EXPECT_TRUE(scroller.Wheel(Axis::Vertical, -120, -1));
  EXPECT_EQ(scroller.Y().position, 408);
  EXPECT_TRUE(scroller.Wheel(Axis::Vertical, 120, -1));
  EXPECT_EQ(scroller.Y().position, 8);
  // The negative horizontal line makes a tilt to the right (positive delta) scroll right.
  EXPECT_TRUE(scroller.Wheel(Axis::Horizontal, 120, 3));
  EXPECT_EQ(scroller.X().position, 6);
  EXPECT_TRUE(scroller.Perform(Axis::Vertical, Request::Thumb, 5000));
  EXPECT_EQ(scroller.Y().position, 656);
  scroller.SetRange(0, 500);
  EXPECT_EQ(scroller.Y().position, 100);
  scroller.SetClientSize({0, 0});
  scroller.SetUnits(0, -4);
  EXPECT_EQ(scroller.X().unit, 1);
  EXPECT_EQ(scroller.Y().unit, 1);
}

}  // namespace
}  // namespace qv::test
