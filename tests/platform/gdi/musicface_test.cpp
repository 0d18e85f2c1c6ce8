// A music face reads a glyph's advance and ink when first asked: the figures are the font's own,
// even after Cairo has drawn with the face it shares, turned and at another size.

#include "platform/gdi/musicface.h"

#include <cairo.h>
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <numbers>
#include <vector>

#include "drawingfixture.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/ownedhandles.h"

namespace qv::gdi {
namespace {

constexpr char kFamily[] = "QVW Symbols";
constexpr char kFile[] = "QVWSymbols.otf";

// Every code of the face that has a glyph.
std::vector<std::uint8_t> CodesOf(const MusicFace& face) {
  std::vector<std::uint8_t> codes;
  for (int code = 1; code < 256; ++code) {
    if (face.GlyphOf(static_cast<std::uint8_t>(code)) != 0) {
      codes.push_back(static_cast<std::uint8_t>(code));
    }
  }
  return codes;
}

// Draws every code of the face turned a quarter and large, so that Cairo sets its transform
// and size on the shared FreeType face.
void DrawTurned(const MusicFace& face) {
  auto image = testing::WhiteImage(200, 200);
  cairo_t* cr = image->Cairo();
  cairo_save(cr);
  cairo_set_font_face(cr, face.CairoFace());
  cairo_set_font_size(cr, 90);
  cairo_translate(cr, 100, 100);
  cairo_rotate(cr, std::numbers::pi / 2);
  for (const std::uint8_t code : CodesOf(face)) {
    const cairo_glyph_t glyph{face.GlyphOf(code), 0, 0};
    cairo_show_glyphs(cr, &glyph, 1);
  }
  cairo_restore(cr);
}

TEST(MusicFaceMetrics, AreTheFontsOwnAfterCairoDrewTheFaceTurned) {
  testing::RegisterProgramFonts();
  const auto face = FontSystem::Instance().MusicFaceFor(kFamily);
  ASSERT_TRUE(face.has_value());
  DrawTurned(**face);

  FT_Face file = nullptr;
  ASSERT_EQ(FT_New_Face(FontSystem::Instance().FreeType(), (testing::FontFolder() / kFile).c_str(),
                        0, &file),
            0);
  const FtFacePtr own(file);
  const double unitsPerEm = own->units_per_EM;
  const auto codes = CodesOf(**face);
  ASSERT_GT(codes.size(), 100U);
  for (const std::uint8_t code : codes) {
    SCOPED_TRACE(static_cast<int>(code));
    const FT_UInt glyph = (**face).GlyphOf(code);
    ASSERT_EQ(FT_Load_Glyph(own.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&own->glyph->outline, &box);
    EXPECT_DOUBLE_EQ((**face).AdvanceOf(code), own->glyph->advance.x / unitsPerEm);
    const MusicFace::InkEm& ink = (**face).InkOf(code);
    EXPECT_DOUBLE_EQ(ink.left, box.xMin / unitsPerEm);
    EXPECT_DOUBLE_EQ(ink.bottom, box.yMin / unitsPerEm);
    EXPECT_DOUBLE_EQ(ink.right, box.xMax / unitsPerEm);
    EXPECT_DOUBLE_EQ(ink.top, box.yMax / unitsPerEm);
  }
}

}  // namespace
}  // namespace qv::gdi
