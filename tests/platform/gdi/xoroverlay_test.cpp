/*
 * Checks that toggling an equal shape a second time takes it out of the overlay, and that painting
 * the overlay a second time takes it off the page. The first test follows the stored shapes and
 * the areas reported to the callback, and the second compares pixels with a page that was never
 * painted over.
 */
#include "platform/gdi/xoroverlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/drawingfixture.h"

namespace qv::gdi {
namespace {

using testing::CountDifferent;
using testing::PixelAt;
using testing::WhiteImage;

XorShape Line(int x1, int y1, int x2, int y2) {
  return {
      XorShape::Kind::Polyline, {{x1, y1}, {x2, y2}}, {PS_SOLID, 0, Rgb(0, 0, 0)}, {BS_NULL, 0}};
}

TEST(XorOverlayTest, SameShapeTwiceLeavesTheOverlayAsItWas) {
  std::vector<geom::Rect<int>> invalidated;
  XorOverlay overlay([&invalidated](const geom::Rect<int>& area) { invalidated.push_back(area); });
  overlay.Toggle(Line(10, 10, 50, 10));
  overlay.Toggle(Line(10, 20, 50, 20));
  EXPECT_EQ(overlay.Shapes().size(), 2u);
  overlay.Toggle(Line(10, 10, 50, 10));
  ASSERT_EQ(overlay.Shapes().size(), 1u);
  EXPECT_EQ(overlay.Shapes().front(), Line(10, 20, 50, 20));
  // Taking a shape out reports an area just as adding one does, hence three reports for three
  // toggles.
  ASSERT_EQ(invalidated.size(), 3u);
  // A horizontal line has no height of its own, so the area must reach past it on each side; one
  // from 10 to 10 would be empty.
  const auto& area = invalidated.front();
  EXPECT_TRUE(area.left < 10 && area.top < 10 && area.right > 50 && area.bottom > 10);
}

TEST(XorOverlayTest, PaintsOverThePageAndInvertsIt) {
  auto page = WhiteImage(60, 40);
  DeviceContext dc(*page);
  dc.SelectObject(GetStockObject(BLACK_BRUSH));
  dc.Rectangle({0, 0, 30, 40});  // left half black
  auto before = WhiteImage(60, 40);
  DeviceContext copy(*before);
  copy.SelectObject(GetStockObject(BLACK_BRUSH));
  copy.Rectangle({0, 0, 30, 40});

  XorOverlay overlay;
  // The line runs from x 5 to 55 across the border at x 30, so the samples at 10 and 40 fall in
  // different halves.
  overlay.Toggle(Line(5, 20, 55, 20));
  overlay.Paint(*page);
  EXPECT_EQ(PixelAt(*page, 10, 20), 0xffffffu);  // black under a black pen: inverted
  EXPECT_EQ(PixelAt(*page, 40, 20), 0u);         // white under a black pen: the pen
  overlay.Paint(*page);                          // the same drawing again erases it
  EXPECT_EQ(CountDifferent(*page, *before), 0);
}

}  // namespace
}  // namespace qv::gdi
