/*
 * Drives a device context over small white images and checks either the pixels it leaves or the
 * values its calls return. The fixture gives each test a fresh 200 by 100 surface with a context
 * on it; tests that need an untouched image or another device build a further pair of their own.
 * Text tests select a font first, then measure or draw with it, and pixels are read back through
 * the shared image helpers. The last test leaves the context aside and exercises the surface
 * factories and the files they write.
 */
#include "platform/gdi/devicecontext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/gdi/drawingfixture.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "support/tempfolder.h"

namespace qv::gdi {
namespace {

using testing::CountNonWhite;
using testing::PixelAt;
using testing::WhiteImage;

class DeviceContextTest : public ::testing::Test {
 protected:
  // The fatal assertion ends the set-up before a null surface would be dereferenced, and the test
  // body is then skipped.
  void SetUp() override {
    testing::RegisterProgramFonts();
    surface_ = WhiteImage(200, 100);
    ASSERT_NE(surface_, nullptr);
    dc_ = std::make_unique<DeviceContext>(*surface_);
  }

  // As in GDI, a negative height asks for the size of the em and a positive one for the height of
  // the cell, so the sign chooses what a test fixes.
  void SelectFont(int height, std::string face, std::uint8_t charSet = DEFAULT_CHARSET) {
    dc_->SelectObject(CreateFontIndirect(
        LogFont{.height = height, .weight = FW_NORMAL, .charSet = charSet}.WithFaceName(face)));
  }

  // Declared before the context built on it: members are destroyed in reverse order, so the
  // surface outlives the context.
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<DeviceContext> dc_;
};

// SaveDC returns the level it has just stored, counting from 1. RestoreDC takes such a level or a
// negative count back from the top, and drops the restored level with those above it: -1 with two
// levels saved gives back the second and leaves one.
TEST_F(DeviceContextTest, SaveAndRestoreLevels) {
  dc_->SetTextColor(Rgb(1, 2, 3));
  EXPECT_EQ(dc_->SaveDC(), 1);
  dc_->SetTextColor(Rgb(4, 5, 6));
  dc_->SetMapMode(MM_ANISOTROPIC);
  EXPECT_EQ(dc_->SaveDC(), 2);
  dc_->SetTextColor(Rgb(7, 8, 9));

  // With two levels saved, 3 and -3 both reach outside the stack, so the calls fail and the
  // current colour has to stay.
  EXPECT_FALSE(dc_->RestoreDC(3));
  EXPECT_FALSE(dc_->RestoreDC(-3));
  EXPECT_EQ(dc_->GetTextColor(), Rgb(7, 8, 9));

  EXPECT_TRUE(dc_->RestoreDC(-1));
  EXPECT_EQ(dc_->GetTextColor(), Rgb(4, 5, 6));
  EXPECT_EQ(dc_->SaveLevel(), 1);
  // Level 1 was saved before the map mode changed, so restoring it brings back MM_TEXT along with
  // the colour.
  EXPECT_TRUE(dc_->RestoreDC(1));
  EXPECT_EQ(dc_->GetTextColor(), Rgb(1, 2, 3));
  EXPECT_EQ(dc_->GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc_->SaveLevel(), 0);
}

// A setter returns the value it replaces, so the first call of each kind also shows the default. A
// refused value gives the setter's error value and leaves the state alone.
TEST_F(DeviceContextTest, StateSettersRefuseInvalidValuesAndReturnThePrevious) {
  EXPECT_EQ(dc_->SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc_->SetBkMode(7), 0);
  EXPECT_EQ(dc_->GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc_->SetROP2(R2_NOTXORPEN), R2_COPYPEN);
  // Raster operations run from 1 to 16, so 17 is the first value past the range.
  EXPECT_EQ(dc_->SetROP2(17), 0);
  // TA_TOP and TA_LEFT are both 0, which makes 0 a valid previous value; a refused alignment is
  // therefore told by GDI_ERROR.
  EXPECT_EQ(dc_->SetTextAlign(TA_BASELINE | TA_CENTER), TA_TOP | TA_LEFT);
  EXPECT_EQ(dc_->SetTextAlign(0x100), GDI_ERROR);
  EXPECT_EQ(dc_->GetTextAlign(), TA_BASELINE | TA_CENTER);

  const GdiHandle pen = CreatePen(PS_SOLID, 3, Rgb(255, 0, 0));
  EXPECT_EQ(dc_->SelectObject(pen), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(dc_->SelectObject(GdiHandle{}));
  EXPECT_EQ(dc_->GetCurrentObject(ObjectKind::Pen), pen);
  EXPECT_FALSE(CreatePen(7, 1, 0));
}

// Pen width is in logical units and shrinks with the mapping, yet a line inks at least one row: at
// ten units per pixel, width 3 would be 0.3 of a pixel and is drawn as 1, while 30 gives 3.
TEST_F(DeviceContextTest, PensNeverThinnerThanOneDevicePixel) {
  dc_->SetMapMode(MM_ANISOTROPIC);
  dc_->SetWindowExt({100, 100});
  dc_->SetViewportExt({10, 10});  // ten logical units per pixel
  struct Row {
    const char* name;
    int width;
    int rows;  // rows of a horizontal line that are inked
  };
  const Row rows[] = {{"width 0", 0, 1}, {"thinner than a pixel", 3, 1}, {"three pixels", 30, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto surface = WhiteImage(100, 40);
    DeviceContext dc(*surface);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({100, 100});
    dc.SetViewportExt({10, 10});
    dc.SelectObject(CreatePen(PS_SOLID, row.width, 0));
    dc.MoveTo({100, 200});
    dc.LineTo({800, 200});
    int inked = 0;
    // The line lies on device row 200 / 10 = 20 and runs from column 10 to 80, so scanning rows 10
    // to 29 down column 50 crosses its whole thickness.
    for (int y = 10; y < 30; ++y) inked += PixelAt(*surface, 50, y) != 0xffffffu ? 1 : 0;
    EXPECT_EQ(inked, row.rows);
  }
}

// Right and bottom are exclusive, so 10 to 20 spans ten pixels a side. The null pen takes off one
// more row and column, while the black pen's outline brings the second rectangle to 10 x 10 = 100.
TEST_F(DeviceContextTest, RectangleLeavesOutRightAndBottomEdges) {
  dc_->SelectObject(GetStockObject(BLACK_BRUSH));
  dc_->SelectObject(GetStockObject(NULL_PEN));
  dc_->Rectangle({10, 10, 20, 20});
  EXPECT_EQ(CountNonWhite(*surface_), 81);  // 9 x 9 with a null pen
  dc_->SelectObject(GetStockObject(BLACK_PEN));
  dc_->Rectangle({30, 10, 40, 20});
  EXPECT_EQ(CountNonWhite(*surface_), 81 + 100);
}

// Joining every second corner winds the outline twice round the centre. Two crossings count as
// outside, so (50, 52) stays white though a winding fill would ink it; (50, 20) lies in the top
// arm, wound round once.
TEST_F(DeviceContextTest, PolygonFillsEvenOddAndSkipsTheNullPen) {
  dc_->SelectObject(GetStockObject(BLACK_BRUSH));
  dc_->SelectObject(GetStockObject(NULL_PEN));
  // A pentagram: its centre is outside under the even-odd rule.
  const std::array<geom::Point<int>, 5> star{{{50, 5}, {80, 95}, {5, 35}, {95, 35}, {20, 95}}};
  dc_->Polygon(star);
  EXPECT_EQ(PixelAt(*surface_, 50, 52), 0xffffffu);
  EXPECT_EQ(PixelAt(*surface_, 50, 20), 0u);
}

// The negative height fixes the em, so the cell comes to 100 x 2288 / 2048 = 111.7, rounded to
// 112.
TEST_F(DeviceContextTest, TextExtentHeightIsTheCellHeight) {
  // Liberation Sans: Windows ascent + descent = 2288 / 2048 of the em.
  SelectFont(-100, "Arial");
  const auto em = dc_->GetTextExtent("Hg");
  ASSERT_TRUE(em.has_value());
  EXPECT_EQ(em->height, 112);
  // Asking for a cell of 112 leads back to an em of about 100, hence the same width but for one
  // unit of rounding.
  SelectFont(112, "Arial");
  const auto cell = dc_->GetTextExtent("Hg");
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->height, 112);
  EXPECT_NEAR(cell->width, em->width, 1);
}

// Extents come back in logical units, so tripling the viewport must not change them beyond
// rounding. The text has kerned letters such as AV, so the spacing between glyphs is measured too.
TEST_F(DeviceContextTest, TextWidthScalesWithTheZoom) {
  SelectFont(-40, "Times New Roman");
  const auto plain = dc_->GetTextExtent("Quavermint AVAWAY fi");
  dc_->SetMapMode(MM_ANISOTROPIC);
  dc_->SetWindowExt({1, 1});
  dc_->SetViewportExt({3, 3});
  const auto zoomed = dc_->GetTextExtent("Quavermint AVAWAY fi");
  ASSERT_TRUE(plain && zoomed);
  EXPECT_NEAR(zoomed->width, plain->width, 1);  // logical width stays
}

// An opaque black background paints the whole cell and so makes its edges visible: a pixel just
// inside must be black and those just outside white, whatever the glyph looks like.
TEST_F(DeviceContextTest, TextAlignmentPlacesTheCell) {
  SelectFont(-40, "Arial");
  const auto extent = dc_->GetTextExtent("H");
  ASSERT_TRUE(extent.has_value());
  dc_->SetBkMode(OPAQUE);
  dc_->SetBkColor(Rgb(0, 0, 0));
  dc_->SetTextAlign(TA_TOP | TA_LEFT);
  dc_->TextOut({20, 10}, "H");
  EXPECT_EQ(PixelAt(*surface_, 21, 11), 0u);
  EXPECT_EQ(PixelAt(*surface_, 19, 11), 0xffffffu);
  EXPECT_EQ(PixelAt(*surface_, 21, 9), 0xffffffu);

  // A clean image for the opposite corner: aligned bottom right, the cell ends at (100, 80), so
  // (99, 79) is its last pixel. The new context needs no SetBkMode, as it starts OPAQUE.
  auto surface = WhiteImage(200, 100);
  DeviceContext dc(*surface);
  dc.SelectObject(dc_->GetCurrentObject(ObjectKind::Font));
  dc.SetBkColor(Rgb(0, 0, 0));
  dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
  dc.TextOut({100, 80}, "H");
  EXPECT_EQ(PixelAt(*surface, 99, 79), 0u);
  EXPECT_EQ(PixelAt(*surface, 101, 79), 0xffffffu);
  EXPECT_EQ(PixelAt(*surface, 99, 81), 0xffffffu);
}

// A lyric or text read with a line break inside is drawn on one line, the break as nothing.
TEST_F(DeviceContextTest, LineBreaksInATextDrawNothing) {
  SelectFont(-40, "Arial");
  const auto plain = dc_->GetTextExtent("lala");
  ASSERT_TRUE(plain.has_value());
  // The fixture's surface keeps the unbroken text as the picture that the broken variants are
  // compared with.
  dc_->TextOut({10, 10}, "lala");
  for (const std::string broken : {"la\nla", "la\r\nla", "lala\r", "\nlala", "la\u2029la"}) {
    SCOPED_TRACE(broken);
    const auto extent = dc_->GetTextExtent(broken);
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(extent->width, plain->width);
    auto surface = WhiteImage(200, 100);
    DeviceContext dc(*surface);
    dc.SelectObject(dc_->GetCurrentObject(ObjectKind::Font));
    dc.TextOut({10, 10}, broken);
    EXPECT_EQ(testing::CountDifferent(*surface, *surface_), 0);
  }
}

// Under the symbol character set a byte is a glyph code of the music face. Code 0 needs a string
// built with an explicit length, as a literal would end at the null; drawing it still counts as
// success.
TEST_F(DeviceContextTest, MusicGlyphsDrawByCode) {
  SelectFont(-60, "QVW Symbols", SYMBOL_CHARSET);
  dc_->SetBkMode(TRANSPARENT);
  dc_->SetTextAlign(TA_BASELINE);
  EXPECT_TRUE(dc_->TextOut({20, 60}, std::string(1, '\0')));
  EXPECT_EQ(CountNonWhite(*surface_), 0);  // code 0 draws nothing
  EXPECT_TRUE(dc_->TextOut({20, 60}, std::string(1, static_cast<char>(99))));  // crotchet head
  EXPECT_GT(CountNonWhite(*surface_), 20);
  EXPECT_GT(dc_->GetTextExtent(std::string(1, static_cast<char>(99)))->width, 5);
}

// A music face that is not found gets no substitute: measuring and drawing both fail and the image
// stays white, instead of showing letters of some text font.
TEST_F(DeviceContextTest, UnknownMusicFaceDrawsNothing) {
  SelectFont(-60, "No Such Music Face", SYMBOL_CHARSET);
  EXPECT_FALSE(dc_->TextOut({20, 60}, "c"));
  EXPECT_FALSE(dc_->GetTextExtent("c").has_value());
  EXPECT_EQ(CountNonWhite(*surface_), 0);
}

// The surface decides the answers: its output kind gives TECHNOLOGY, its resolution LOGPIXELSY and
// its pixel width HORZRES.
TEST_F(DeviceContextTest, DeviceCapsFollowTheSurface) {
  auto printer = WhiteImage(10, 10, 600, graphics::OutputDeviceType::Printer);
  DeviceContext printerDc(*printer);
  EXPECT_EQ(printerDc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(printerDc.GetDeviceCaps(LOGPIXELSY), 600);
  EXPECT_EQ(dc_->GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(dc_->GetDeviceCaps(HORZRES), 200);
}

// A zero width yields no surface. A PDF surface counts as a printer and is no pixel image, so
// writing it as PNG fails.
TEST(SurfaceTest, FilesAndBadSizes) {
  const test::TempFolder temporary;
  const auto& folder = temporary.path;
  EXPECT_FALSE(Surface::MakeImage({0, 10}, 96).has_value());
  auto pdf = Surface::MakePdf(folder / "surface_test.pdf", {600, 800}, 300);
  ASSERT_TRUE(pdf.has_value());
  EXPECT_EQ((*pdf)->DeviceKind(), graphics::OutputDeviceType::Printer);
  EXPECT_FALSE((*pdf)->WritePng(folder / "surface_test.png").has_value());
  (*pdf)->Finish();
  EXPECT_GT(std::filesystem::file_size(folder / "surface_test.pdf"), 0u);
}

}  // namespace
}  // namespace qv::gdi
