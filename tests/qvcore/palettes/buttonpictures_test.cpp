/*
 * Checks the toolbar pictures from two sides: that each bitmap id gathered from the palette button
 * tables can be drawn, and that each id the picture set offers is drawn whole. The ids of the
 * first check come from the tables through PaletteBitmapIds, those of the second from
 * ButtonPictures::Ids. The second test also copies its renderings to one cairo sheet, which is
 * written as a PNG after the loop. Both tests run after the suite has registered its private
 * fonts.
 */
#include "qvcore/palettes/buttonpictures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/ownedhandles.h"
#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/prototypebuttons.h"
#include "support/picturefolder.h"

namespace qv::test {
namespace {

class ButtonPicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto fonts = qv::test::ShippedFonts();
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(fonts).has_value());
  }

  // Judges darkness by the sum of red, green and blue, and ignores alpha. Grey 99 sums to 297 and
  // is ink, grey 100 sums to 300 and is not. A fully transparent pixel, all zero, would count as
  // ink, so the pictures need a light background for the edge check to pass.
  static bool IsInk(std::uint32_t pixel) {
    const auto channel = [pixel](int shift) { return (pixel >> shift) & 0xFF; };
    return channel(16) + channel(8) + channel(0) < 3 * 100;
  }
};

std::set<std::uint16_t> PaletteBitmapIds() {
  std::set<std::uint16_t> ids;
  const auto add = [&ids](const PaletteButton& button) {
    // Zero marks a state that has no bitmap of its own, so it must not enter the set: Has(0) is
    // expected to be false.
    for (auto id : {button.bitmapId, button.pressedBitmapId, button.alternateBitmapId}) {
      if (id != 0) ids.insert(id);
    }
  };
  for (auto kind :
       {PaletteKind::Clef, PaletteKind::Dynamic, PaletteKind::KeySignature, PaletteKind::MidiEvent,
        PaletteKind::Ornament, PaletteKind::Player, PaletteKind::Region}) {
    for (const auto& row : PrototypeButtons(kind)) add(row.button);
  }
  for (const auto& row : NoteButtons()) add(row.button);
  for (const auto& row : RestButtons()) add(row.button);
  for (const auto& row : TimeSigButtons()) add(row.button);
  // Ids added by hand beside the table rows. A duplicate of a table id does no harm, because the
  // set keeps one of each.
  for (std::uint16_t id : {2267, 2015, 2012, 2255, 3007, 2318, 2319}) ids.insert(id);
  return ids;
}

TEST_F(ButtonPicturesTest, EveryPaletteBitmapHasAPicture) {
  for (auto id : PaletteBitmapIds()) EXPECT_TRUE(ButtonPictures::Has(id)) << id;
  EXPECT_FALSE(ButtonPictures::Has(0));
  EXPECT_FALSE(ButtonPictures::Has(9999));
  EXPECT_TRUE(ButtonPictures::Render(9999, 1).Empty());
}

// Every picture has ink, and none touches the edge of its box (nothing clipped); a contact
// sheet of all of them at twice the size is written beside the test for a look.
TEST_F(ButtonPicturesTest, PicturesHaveInkInsideTheirBox) {
  const auto ids = ButtonPictures::Ids();
  constexpr int kScale = 2;
  constexpr int kCellWidth = ButtonPictures::kWidth * kScale + 8;
  constexpr int kCellHeight = ButtonPictures::kHeight * kScale + 16;
  constexpr int kColumns = 16;
  // Rounds up so that a part-filled last row gets its space: 17 ids give (17 + 15) / 16 = 2 rows.
  const int rows = static_cast<int>((ids.size() + kColumns - 1) / kColumns);
  gdi::CairoSurfacePtr sheet(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCellWidth, rows * kCellHeight));
  gdi::CairoPtr cr(cairo_create(sheet.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    auto image = ButtonPictures::Render(ids[i], kScale);
    ASSERT_EQ(image.width, 60);
    ASSERT_EQ(image.height, 40);
    int ink = 0;
    int edge = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (!IsInk(image.pixels[static_cast<std::size_t>(y * image.width + x)])) continue;
        ++ink;
        if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) ++edge;
      }
    }
    EXPECT_GT(ink, 12);
    EXPECT_EQ(edge, 0);
    // This surface borrows the pixels of image instead of copying them, so image has to outlive
    // it; declared later, it is destroyed first.
    gdi::CairoSurfacePtr picture(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width,
        image.height, image.width * 4));
    const int x = static_cast<int>(i % kColumns) * kCellWidth + 4;
    const int y = static_cast<int>(i / kColumns) * kCellHeight + 2;
    cairo_set_source_surface(cr.get(), picture.get(), x, y);
    cairo_paint(cr.get());
    // Sets the label colour and also makes the context let go of the picture surface, before the
    // borrowed pixels are freed at the end of the pass.
    cairo_set_source_rgb(cr.get(), 0.2, 0.2, 0.2);
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 10);
    // The baseline lies 12 pixels below the 40-pixel picture, in the strip that kCellHeight adds
    // for the label.
    cairo_move_to(cr.get(), x + 14, y + 52);
    cairo_show_text(cr.get(), std::to_string(ids[i]).c_str());
  }
  EXPECT_EQ(cairo_surface_write_to_png(sheet.get(), (Pictures() / "button_pictures.png").c_str()),
            CAIRO_STATUS_SUCCESS);
}

}  // namespace
}  // namespace qv::test
