// The dotted guides a drag draws across or down the page: clamped to the margins, kept as
// overlay marks that only the paint draws over the page, and taken away by drawing them again.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/view/pagewindowfixture.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"

namespace qv::test {
namespace {

class PageGuides : public PageWindowTest {
 protected:
  std::vector<std::uint32_t> StoreRow(int y) const {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < window->GetBackingStore()->PixelSize().width; ++x)
      row.push_back(StorePixel(x, y));
    return row;
  }
  static std::uint32_t Pixel(const gdi::Surface& surface, int x, int y) {
    cairo_surface_t* image = cairo_get_target(surface.Cairo());
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFFu;
  }
  // Columns of the row where the painted page differs from the store.
  std::vector<int> ChangedColumns(const gdi::Surface& painted, int y) const {
    std::vector<int> columns;
    for (int x = 0; x < painted.PixelSize().width; ++x)
      if (Pixel(painted, x, y) != StorePixel(x, y)) columns.push_back(x);
    return columns;
  }
};

TEST_F(PageGuides, AGuideIsDrawnOnlyByThePaintWithinTheMargins) {
  const geom::Size<int> paper = context.GetPageSize().GetPaperSize();
  const geom::Rect<int> margins = context.GetPageSize().GetMargins();
  const auto topLeft = ToDevice({margins.left, margins.top});
  const auto bottomRight = ToDevice({paper.width - margins.right, paper.height - margins.bottom});
  ASSERT_LT(topLeft.y, window->GetBackingStore()->PixelSize().height);
  const auto storeRow = StoreRow(topLeft.y);
  gdi::DeviceContext* dc = window->GetDC();

  window->DrawHorizontalGuide(*dc, -5000);  // above the page: clamped to the top margin
  EXPECT_EQ(StoreRow(topLeft.y), storeRow) << "nothing drawn outside the paint";
  ASSERT_EQ(window->GetOverlay().Shapes().size(), 1u);
  EXPECT_EQ(window->GetOverlay().Shapes()[0].points,
            (std::vector<geom::Point<int>>{topLeft, {bottomRight.x, topLeft.y}}));
  const auto painted = Painted();
  const auto changed = ChangedColumns(*painted, topLeft.y);
  ASSERT_FALSE(changed.empty()) << "the paint shows the guide";
  EXPECT_GE(changed.front(), topLeft.x);
  EXPECT_LE(changed.back(), bottomRight.x);
  EXPECT_GT(changed.size(), static_cast<std::size_t>(bottomRight.x - topLeft.x) / 4)
      << "dotted across the page";
  EXPECT_TRUE(ChangedColumns(*painted, topLeft.y + 3).empty()) << "only the guide's row";

  window->DrawVerticalGuide(*dc, paper.width * 2);  // right of the page: the right margin
  ASSERT_EQ(window->GetOverlay().Shapes().size(), 2u);
  EXPECT_EQ(window->GetOverlay().Shapes()[1].points,
            (std::vector<geom::Point<int>>{{bottomRight.x, topLeft.y}, bottomRight}));

  // Drawn again, each goes.
  window->DrawHorizontalGuide(*dc, -5000);
  window->DrawVerticalGuide(*dc, paper.width * 2);
  window->ReleaseDC(dc);
  EXPECT_TRUE(window->GetOverlay().Shapes().empty());
  EXPECT_TRUE(ChangedColumns(*Painted(), topLeft.y).empty());
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

using PreviewGuides = PageWindowTest;

// A preview that draws guides (a region placed with the Note tool) draws them with each paint of
// the preview: none stays on the page once the preview has gone, whatever number of paints ran.
TEST_F(PreviewGuides, GuidesOfAPreviewGoWithThePreview) {
  int paints = 0;
  window->SetUserCursor([this, &paints](gdi::DeviceContext& dc) {
    ++paints;
    window->DrawHorizontalGuide(dc, 2000);
    window->DrawVerticalGuide(dc, 2000);
  });
  for (int paint = 0; paint < 3; ++paint) window->PaintMarks(*Painted());
  EXPECT_EQ(paints, 3);
  EXPECT_TRUE(window->GetOverlay().Shapes().empty()) << "the preview's guides outlive its paint";
  window->SetUserCursor({});
  window->PaintMarks(*Painted());
  EXPECT_TRUE(window->GetOverlay().Shapes().empty());
}

}  // namespace
}  // namespace qv::test
