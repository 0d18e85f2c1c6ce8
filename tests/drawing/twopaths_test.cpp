// Draws every music primitive, every text alignment and a row of music symbols once straight
// on a device context and once through the canvas renderer, writes both images into the build
// folder and checks that they differ in under 0.5 % of their pixels.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "drawing/basedevicecontext.h"
#include "drawing/gdiprimitives.h"
#include "drawing/gdiwrappers.h"
#include "drawing/pagedrawing.h"
#include "drawing/rendererprimitives.h"
#include "drawing/windowscanvas.h"
#include "platform/gdi/drawingfixture.h"
#include "support/picturefolder.h"

namespace qv::graphics::win {
namespace {

// Runs one list of drawing calls down two paths and compares the images. Render makes a white
// image, sets the page mapping, draws the guide lines and then runs one of the two draw functions,
// so mapping and guides are common to both images and only the path differs. The two draw
// functions repeat the same coordinates, sizes and colours call by call, so a change in one needs
// the same change in the other. A separate test draws a handle square on a display surface and on
// a printer surface.
constexpr int kLineGap = 40;
constexpr int kHeadWidth = 50;
constexpr gdi::ColorRef kBlue = gdi::Rgb(20, 40, 200);
constexpr gdi::ColorRef kBlack = gdi::Rgb(0, 0, 0);
// Symbol i is drawn at x = 200 + 300 * i, so the eighth stands at 2300. The image ends near x =
// 2645, so a ninth at 2600 would be cut off at the right edge.
constexpr std::array<SymbolIndex, 8> kSymbols{71, 70, 99, 98, 109, 81, 116, 221};
constexpr std::array<TextAlign, 6> kAlignments{TextAlign::BaselineLeft,  TextAlign::BaselineCentre,
                                               TextAlign::BaselineRight, TextAlign::TopLeft,
                                               TextAlign::TopCentre,     TextAlign::TopRight};
const FontSpec kTextFont{"Arial", 60.0F, false, false, false};
// The renderer takes a font size where BuildMusicFonts takes a line gap. The factor 5.29 joins the
// two: a gap of 40 gives 211.6 here.
const FontSpec kPrimary{"QVW Symbols", kLineGap * 5.29F, false, false, false};
const FontSpec kSecondary{"QV3 Symbols2", kLineGap * 5.29F, false, false, false};

// One logical unit becomes 384 / 1270, about 0.3 pixels, so the 800 pixel image shows logical
// coordinates up to about 2645 both ways.
void MapPage(gdi::DeviceContext& dc) {
  dc.SetMapMode(gdi::MM_ISOTROPIC);
  dc.SetWindowExt({1270, 1270});
  dc.SetViewportExt({384, 384});
}

geom::Point<int> AlignmentPoint(std::size_t i) {
  return {400 + static_cast<int>(i % 3) * 700, 1300 + static_cast<int>(i / 3) * 250};
}

// Each cross marks the point its text is aligned to, which makes a wrong alignment visible in the
// written pictures.
void GuideLines(gdi::DeviceContext& dc) {
  for (std::size_t i = 0; i < kAlignments.size(); ++i) {
    const auto p = AlignmentPoint(i);
    dc.MoveTo({p.x - 300, p.y});
    dc.LineTo({p.x + 300, p.y});
    dc.MoveTo({p.x, p.y - 80});
    dc.LineTo({p.x, p.y + 80});
  }
}

void DrawWithDeviceContext(gdi::DeviceContext& dc) {
  FillBeamPolygon(dc, {200, 300, 600, 250}, 3, 200, 600, 1, kBlue, kLineGap, kHeadWidth);
  FillBeamPolygon(dc, {200, 700, 600, 800}, 2, 200, 600, 0, kBlue, kLineGap, kHeadWidth);
  DrawBeamStem(dc, {200, 300, 600, 250}, {300, 520}, 1, kBlack, kLineGap, kHeadWidth, 2.0);
  FillCurve(dc, kBlack, {800, 300, 1200, 300}, -80, 16, 20, 1.2);
  FillCurve(dc, kBlack, {800, 420, 1200, 380}, 60, 12, 16, 1.8);
  DrawCurvedTupletBracket(dc, kBlue, {800, 650, 1300, 600}, 1000, 1100, -60, 10, 20, 5, 1.0);
  DrawTupletBracket(dc, kBlack, {1400, 300, 1900, 250}, 1600, 40, 2.0);
  DrawOctaveLine(dc, {1400, 500}, 600, 6, kBlack, 60);
  DrawBarLine(dc, {2000, 200}, 400, 24, kBlack, true);
  DrawBarLine(dc, {2100, 200}, 400, 1, kBlack, true);

  // As in GDI, a negative height asks for character height rather than cell height. The 60 has to
  // match the size in kTextFont.
  gdi::GdiHandle font = gdi::CreateFontIndirect({.height = -60,
                                                 .weight = gdi::FW_NORMAL,
                                                 .charSet = gdi::DEFAULT_CHARSET,
                                                 .faceName = {"Arial"}});
  BaseDeviceContext wrapper(&dc);
  wrapper.SelectFont(font);
  wrapper.SetBkMode(gdi::TRANSPARENT);
  for (std::size_t i = 0; i < kAlignments.size(); ++i) {
    // TextOut takes its alignment from the device context, so it is set before each string; the
    // renderer gets it as an argument instead.
    dc.SetTextAlign(TextAlignFlags(kAlignments[i]));
    dc.TextOut(AlignmentPoint(i), "Agy");
  }

  MusicFonts fonts;
  BuildMusicFonts(fonts, kPrimary.faceName, kSecondary.faceName, kLineGap, 60);
  // Not named again, but it stays in scope until the symbols are drawn on the same dc.
  BaseDeviceContext page = make_basedevicecontext(&dc, fonts.Primary(), OutputDeviceType::Display);
  for (std::size_t i = 0; i < kSymbols.size(); ++i) {
    DrawSymbol(dc, kSymbols[i], {200 + static_cast<int>(i) * 300, 2200}, fonts);
  }
}

void DrawWithRenderer(IRenderer& renderer) {
  const Colour blue = Colour::FromColorRef(kBlue);
  const Colour black = Colour::FromColorRef(kBlack);
  FillBeamPolygon(renderer, {200, 300, 600, 250}, 3, 200, 600, 1, blue, kLineGap, kHeadWidth);
  FillBeamPolygon(renderer, {200, 700, 600, 800}, 2, 200, 600, 0, blue, kLineGap, kHeadWidth);
  DrawBeamStem(renderer, {200, 300, 600, 250}, {300, 520}, 1, black, kLineGap, kHeadWidth, 2.0);
  FillCurve(renderer, black, {800, 300, 1200, 300}, -80, 16, 20, 1.2);
  FillCurve(renderer, black, {800, 420, 1200, 380}, 60, 12, 16, 1.8);
  DrawCurvedTupletBracket(renderer, blue, {800, 650, 1300, 600}, 1000, 1100, -60, 10, 20, 5, 1.0);
  DrawTupletBracket(renderer, black, {1400, 300, 1900, 250}, 1600, 40, 2.0);
  DrawOctaveLine(renderer, {1400, 500}, 600, 6, black, 60);
  DrawBarLine(renderer, {2000, 200}, 400, 24, black, true);
  DrawBarLine(renderer, {2100, 200}, 400, 1, black, true);
  for (std::size_t i = 0; i < kAlignments.size(); ++i) {
    renderer.DrawText("Agy", AlignmentPoint(i), kTextFont, black, kAlignments[i]);
  }
  // DrawSymbol has no alignment argument, so the baseline is set on the device context beforehand.
  renderer.GetDC()->SetTextAlign(gdi::TA_BASELINE);
  for (std::size_t i = 0; i < kSymbols.size(); ++i) {
    renderer.DrawSymbol(kSymbols[i], {200 + static_cast<int>(i) * 300, 2200}, kPrimary, kSecondary,
                        Pen(black, 1.0F));
  }
}

// Returning moves only the pointer: the surface itself stays where it is until dc, which draws on
// it, has been destroyed.
std::unique_ptr<gdi::Surface> Render(const std::function<void(gdi::DeviceContext&)>& draw) {
  auto surface = gdi::testing::WhiteImage(800, 800);
  gdi::DeviceContext dc(*surface);
  MapPage(dc);
  GuideLines(dc);
  draw(dc);
  return surface;
}

TEST(TwoPathsTest, DeviceContextAndRendererDrawTheSamePixels) {
  gdi::testing::RegisterProgramFonts();
  auto direct = Render(DrawWithDeviceContext);
  auto rendered = Render([](gdi::DeviceContext& dc) {
    WindowsCanvas canvas(dc);
    DrawWithRenderer(canvas);
  });
  // Both pictures are written before the comparison, so they are there to look at when it fails.
  ASSERT_TRUE(direct->WritePng(test::Pictures() / "drawing_devicecontext.png").has_value());
  ASSERT_TRUE(rendered->WritePng(test::Pictures() / "drawing_renderer.png").has_value());

  // Two blank images would also be equal. The guide lines alone come to roughly 1400 pixels at one
  // pixel wide, far below this limit.
  const int inked = gdi::testing::CountNonWhite(*direct);
  EXPECT_GT(inked, 10000);  // everything was drawn
  const int different = gdi::testing::CountDifferent(*direct, *rendered);
  // 800 * 800 / 200 allows fewer than 3200 differing pixels.
  EXPECT_LT(different, 800 * 800 / 200) << different << " pixels differ";
}

TEST(TwoPathsTest, HandleSquareIsNotDrawnOnAPrinter) {
  for (const auto kind : {OutputDeviceType::Display, OutputDeviceType::Printer}) {
    auto surface = gdi::testing::WhiteImage(40, 40, 96, kind);
    gdi::DeviceContext dc(*surface);
    // The call gets no device kind, only the dc, so the kind has to come from the surface
    // underneath.
    DrawHandleRect(dc, {20, 20}, gdi::Rgb(0, 0, 0));
    EXPECT_EQ(gdi::testing::CountNonWhite(*surface), kind == OutputDeviceType::Printer ? 0 : 16);
  }
}

}  // namespace
}  // namespace qv::graphics::win
