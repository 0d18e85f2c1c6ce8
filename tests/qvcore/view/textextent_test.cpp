/*
 * Checks the measuring of a text in a font's page size with a gap added to the width. The expected
 * size is measured by hand on the same device context, so the test holds for whichever face the
 * system supplies.
 */
#include "qvcore/view/textextent.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/font.h"

namespace qv::test {
namespace {

// A font that is no described font: nothing to measure it with.
class BareFont final : public IFont {
 public:
  [[nodiscard]] std::int32_t GetHeight() const override { return 12; }
  void SetHeight(std::int32_t) override {}
};

class TextExtent : public ::testing::Test {
 protected:
  void SetUp() override {
    // A negative height asks for the height of the characters, not of the whole line cell.
    description.height = -160;
    description.SetFaceName("DejaVu Sans");
  }
  std::unique_ptr<gdi::Surface> surface = gdi::Surface::MakeImage({10, 10}, 1270).value();
  // Declared after the surface it draws on, so it is destroyed first.
  gdi::DeviceContext dc{*surface};
  LogFont description;
};

TEST_F(TextExtent, ATextMeasuresOneLineGapWiderInItsPageFont) {
  const Font font{description};
  // The font selected for the hand measurement is taken out again by RestoreDC. Otherwise the
  // function could pass by measuring with a font already in the context.
  const int saved = dc.SaveDC();
  dc.SelectObject(gdi::CreateFontIndirect(PageDescriptionOf(font)));
  const auto plain = dc.GetTextExtent("Allegro");
  dc.RestoreDC(saved);
  ASSERT_TRUE(plain.has_value());
  ASSERT_GT(plain->width, 0);
  EXPECT_EQ(TextExtentWithGap(dc, font, "Allegro", 40),
            (geom::Size<int>{plain->width + 40, plain->height}));
  EXPECT_EQ(TextExtentWithGap(dc, font, "Allegro", 0), *plain);
  EXPECT_EQ(dc.GetTextAlign(), gdi::TA_TOP | gdi::TA_LEFT) << "the context is left as it was";
}

TEST_F(TextExtent, AFontWithoutDescriptionMeasuresNothing) {
  // The gap isn't added either: the result is empty, not 40 wide, although the font does report a
  // height.
  EXPECT_EQ(TextExtentWithGap(dc, BareFont{}, "Allegro", 40), (geom::Size<int>{}));
}

}  // namespace
}  // namespace qv::test
