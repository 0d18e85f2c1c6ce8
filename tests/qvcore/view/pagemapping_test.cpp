/*
 * Checks how page units are mapped to the pixels of a printer, a metafile and a screen, and the
 * scale and scroll sums used for zooming. SetPageWorld sets the mapping on a device context
 * according to the kind of surface; the tests then read the extents or convert points to see the
 * effect. For a zoom the order matters: map at the new scale without scroll, ask for the centring
 * position, then map again with that scroll.
 */
#include "qvcore/view/pagemapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "support/fakecontext.h"

namespace qv::test {
namespace {

// Page units are fifty to a millimetre, or 1270 to an inch: 10795 is 8.5 inches and 13970 is 11
// inches.
constexpr geom::Size<int> kLetter{10795, 13970};
using DeviceKind = graphics::OutputDeviceType;

std::unique_ptr<gdi::Surface> Image(int dpi, DeviceKind kind) {
  return gdi::Surface::MakeImage({100, 100}, dpi, kind).value();
}

class PageMapping : public ::testing::Test {
 protected:
  FakeContext context;
  Config config{nullptr};
  ControlFlags flags{&context, &config, [](const std::string&) { return 8; }};
  void SetUp() override { flags.doNotSaveConfig = true; }
};

TEST_F(PageMapping, PrinterMapsThePaperOverItsPixels) {
  auto surface = Image(600, DeviceKind::Printer);
  gdi::DeviceContext dc(*surface);
  EXPECT_FALSE(SetPageWorld(dc, kLetter, flags, {}).has_value());
  EXPECT_EQ(dc.GetMapping().WindowExt(), kLetter);
  // 8.5 and 11 inches at 600 dots an inch. The extent follows from paper and resolution, not from
  // the 100 by 100 image.
  EXPECT_EQ(dc.GetMapping().ViewportExt(), (geom::Size<int>{5100, 6600}));
}

TEST_F(PageMapping, MetafileSizeFromThePaperOrTheConfiguredMillimetres) {
  EXPECT_EQ(MetafileSizeMillimetres(kLetter, flags), (geom::Size<int>{216, 279}));
  // Without a method set the size is the paper's, 215.9 by 279.4 mm rounded. Methods 0 and 1 take
  // the configured 210 by 297 instead, and the window extent follows it: 210 * 50 = 10500.
  for (int method : {0, 1}) {
    flags.nMetaFileSizeMethod = method;
    EXPECT_EQ(MetafileSizeMillimetres(kLetter, flags), (geom::Size<int>{210, 297}));
    auto surface = Image(96, DeviceKind::Metafile);
    gdi::DeviceContext dc(*surface);
    SetPageWorld(dc, kLetter, flags, {});
    EXPECT_EQ(dc.GetMapping().WindowExt(), (geom::Size<int>{10500, 14850}));
  }
}

TEST_F(PageMapping, ScreenCentresTheNarrowPageAndFollowsTheScroll) {
  auto surface = Image(96, DeviceKind::Display);
  gdi::DeviceContext dc(*surface);
  // 816 pixels of Letter at 96 dpi in a 1000-pixel client: 92 spare on each side.
  SetPageWorld(dc, kLetter, flags, {1.0, geom::Rect<int>{0, 0, 1000, 500}, {0, -30}});
  EXPECT_EQ(dc.LPtoDP({0, 0}), (geom::Point<int>{92, -30}));
  // Narrower than the page: it starts at the left edge.
  gdi::DeviceContext narrow(*surface);
  const auto page =
      SetPageWorld(narrow, kLetter, flags, {2.0, geom::Rect<int>{0, 0, 600, 500}, {-40, 0}});
  ASSERT_TRUE(page.has_value());
  // On a screen the page's size in pixels is returned: 816 * 2 = 1632. That is wider than the
  // 600-pixel client, so no centring is added and the origin is the scroll alone.
  EXPECT_NEAR(page->width, 1632, 0.5);
  EXPECT_EQ(narrow.LPtoDP({0, 0}), (geom::Point<int>{-40, 0}));
}

// After a zoom the scroll puts the zoomed rectangle's centre at the client area's centre.
TEST_F(PageMapping, ZoomCentresTheRectangleInTheClientArea) {
  auto surface = Image(96, DeviceKind::Display);
  const geom::Size<int> client{600, 500};
  struct Case {
    const char* name;
    geom::Rect<int> rect;
    geom::Point<int> units;
  } cases[] = {{"middle of the page", {2000, 3000, 4000, 5000}, {1, 1}},
               {"lower right", {7000, 9000, 9000, 11000}, {1, 1}},
               {"coarse units", {2000, 3000, 4000, 5000}, {4, 4}}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    gdi::DeviceContext zoomed(*surface);
    SetPageWorld(zoomed, kLetter, flags, {2.0, geom::Rect<int>{0, 0, 600, 500}, {0, 0}});
    // The position is read off the unscrolled mapping and counted in scroll units. In the first
    // case the centre x of 3000 lies near pixel 453, so about 153 pixels of scroll bring it to
    // 300; with units of 4 that is about 38.
    const geom::Point<int> position = CentringScrollPosition(zoomed, row.rect, client, row.units);
    gdi::DeviceContext scrolled(*surface);
    // The origin is in pixels and runs against the scroll, hence the product with the unit and the
    // minus sign.
    SetPageWorld(scrolled, kLetter, flags,
                 {2.0,
                  geom::Rect<int>{0, 0, 600, 500},
                  {-position.x * row.units.x, -position.y * row.units.y}});
    const auto centre = scrolled.LPtoDP(
        {(row.rect.left + row.rect.right) / 2, (row.rect.top + row.rect.bottom) / 2});
    // A position in whole units can miss the centre by part of a unit; the extra pixel allows for
    // rounding in the conversions.
    EXPECT_NEAR(centre.x, client.width / 2, row.units.x + 1);
    EXPECT_NEAR(centre.y, client.height / 2, row.units.y + 1);
  }
}

TEST(ZoomArithmetic, FitsRectanglesAndRefusesEmptyOnes) {
  // 13970 units are 11 inches, or 1056 pixels at 96 dpi, and 528 is half of that.
  EXPECT_NEAR(FitScale(528, 96, 13970).value(), 0.5, 1e-9);
  EXPECT_FALSE(FitScale(0, 96, 13970).has_value());
  EXPECT_FALSE(FitScale(500, 0, 13970).has_value());
  // A rectangle twice as wide as the client halves the scale.
  EXPECT_NEAR(ZoomWindowScale(1.0, {800, 600}, {1600, 600}).value(), 0.5, 1e-9);
  // The width would allow 800 / 100 = 8 and the height 600 / 300 = 2. The smaller one wins, so the
  // whole rectangle fits.
  EXPECT_NEAR(ZoomWindowScale(1.0, {800, 600}, {100, 300}).value(), 2.0, 1e-9);
  EXPECT_FALSE(ZoomWindowScale(1.0, {800, 0}, {100, 100}).has_value());
  EXPECT_FALSE(ZoomWindowScale(1.0, {800, 600}, {0, 0}).has_value());
  // Only a rectangle empty both ways is refused. With one side zero there is still a scale, and it
  // must not become infinite through a division by that side.
  const auto scale = ZoomWindowScale(1.0, {800, 600}, {0, 50});
  ASSERT_TRUE(scale.has_value());
  EXPECT_TRUE(std::isfinite(*scale));
  // Amount 4 at increment 20 moves each side by 5%.
  EXPECT_EQ(ZoomOutRect({0, 0, 2000, 1000}, 4, 20), (geom::Rect<int>{-100, -50, 2100, 1050}));
  EXPECT_EQ(ZoomInRect({0, 0, 2000, 1000}, 4, 20), (geom::Rect<int>{100, 50, 1900, 950}));
  EXPECT_EQ(Normalised({5, 9, 1, 2}), (geom::Rect<int>{1, 2, 5, 9}));
}

}  // namespace
}  // namespace qv::test
