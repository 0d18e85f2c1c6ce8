/*
 * Checks the canvas renderer on a small white image, partly by counting the pixels that are no
 * longer white and partly by asking the shared caches for the pens and fonts they hand out. Tests
 * that look at the state left behind close the canvas in an inner block first, because the device
 * context has to be as it was once the canvas is gone.
 */
#include "drawing/windowscanvas.h"

#include <gtest/gtest.h>

#include "drawing/canvascaches.h"
#include "platform/gdi/drawingfixture.h"

namespace qv::graphics::win {
namespace {

using gdi::testing::CountNonWhite;
using gdi::testing::WhiteImage;

// Gives each test a fresh image and device context. The surface is declared first, so it is
// destroyed last and outlives the context drawing on it.
class WindowsCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::testing::RegisterProgramFonts();
    surface_ = WhiteImage(120, 120);
    dc_ = std::make_unique<gdi::DeviceContext>(*surface_);
  }
  std::unique_ptr<gdi::Surface> surface_;
  std::unique_ptr<gdi::DeviceContext> dc_;
};

TEST_F(WindowsCanvasTest, EqualPensShareOneCachedPen) {
  auto& caches = CanvasCaches::Instance();
  Pen pen(0xff123456, 3.0F);
  pen.reservedA = 1;  // not compared
  // The caches are shared by all tests in the process, so only the growth is checked. An equal pen
  // cached earlier by another test would make the growth 0, so keep this colour and width unique.
  const std::size_t before = caches.PenCount();
  {
    WindowsCanvas canvas(*dc_);
    canvas.DrawLine({10, 10}, {100, 10}, pen);
    pen.reservedA = 2;
    canvas.DrawLine({10, 30}, {100, 30}, pen);
  }
  EXPECT_EQ(caches.PenCount(), before + 1);
  // The entry is still found after the canvas has gone, and reservedA, now 2, plays no part in the
  // lookup.
  EXPECT_EQ(caches.PenFor(pen), caches.PenFor(Pen(0xff123456, 3.0F)));
}

TEST_F(WindowsCanvasTest, FontHeightsFromTheSize) {
  auto& caches = CanvasCaches::Instance();
  const FontSpec spec{"Arial", 12.7F, true, false, false};
  // Sizes are cut, not rounded: 12.7 gives 12 and 211.6 gives 211. Only the sign differs between
  // scaled text and device text.
  EXPECT_EQ(caches.TextFont(spec).AsFont()->height, -12);
  EXPECT_EQ(caches.TextFont(spec).AsFont()->weight, gdi::FW_BOLD);
  EXPECT_EQ(caches.DeviceTextFont(spec).AsFont()->height, 12);
  EXPECT_EQ(caches.MusicFont({"QVW Symbols", 211.6F}).AsFont()->height, -211);
}

TEST_F(WindowsCanvasTest, AlignmentFlags) {
  struct Row {
    TextAlign align;
    unsigned scaled;
    unsigned unscaled;
  };
  // TA_TOP and TA_LEFT are zero, so TopCentre is TA_CENTER alone. Unscaled, the two top alignments
  // here fall back to the plain baseline and lose their horizontal part too.
  const Row rows[] = {{TextAlign::BaselineCentre, gdi::TA_BASELINE | gdi::TA_CENTER,
                       gdi::TA_BASELINE | gdi::TA_CENTER},
                      {TextAlign::TopCentre, gdi::TA_CENTER, gdi::TA_BASELINE},
                      {TextAlign::TopRight, gdi::TA_RIGHT, gdi::TA_BASELINE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.align));
    EXPECT_EQ(TextAlignFlags(row.align), row.scaled);
    EXPECT_EQ(UnscaledTextAlignFlags(row.align), row.unscaled);
  }
}

TEST_F(WindowsCanvasTest, DegenerateCallsDrawNothing) {
  WindowsCanvas canvas(*dc_);
  // One point makes neither a line nor an area.
  canvas.DrawPolyline({{10, 10}}, Pen(0xff000000, 1.0F));
  canvas.FillPolygon({{10, 10}}, Pen(0xff000000, 1.0F));
  Pen nullPen(0xff000000, 1.0F);
  nullPen.dashStyle = DashStyle::Null;
  canvas.DrawLine({10, 10}, {100, 100}, nullPen);
  // The explicit length keeps the leading NUL in the string; the text counts as ending there, so
  // "abc" must not appear.
  canvas.DrawText(std::string("\0abc", 4), {10, 50}, {"Arial", 20.0F}, 0xff000000,
                  TextAlign::BaselineLeft);
  EXPECT_EQ(CountNonWhite(*surface_), 0);
  Pen invalid(0xff000000, 1.0F);
  invalid.dashStyle = static_cast<DashStyle>(6);
  EXPECT_FALSE(CanvasCaches::Instance().PenFor(invalid));
}

TEST_F(WindowsCanvasTest, SymbolFontChoiceAndStateRestored) {
  dc_->SetTextAlign(gdi::TA_BASELINE);
  const gdi::GdiHandle pageFont = dc_->GetCurrentObject(gdi::ObjectKind::Font);
  const FontSpec primary{"QVW Symbols", 100.0F};
  {
    WindowsCanvas canvas(*dc_);
    // Symbol 81 lives in the secondary font; an empty secondary face falls back to the primary.
    const auto viaPrimary = canvas.GetSymbolExtent(81, primary, FontSpec{});
    const auto ownFace = canvas.GetSymbolExtent(71, primary, FontSpec{});
    EXPECT_EQ(viaPrimary, ownFace);
    // Rules out two empty extents passing as equal.
    EXPECT_GT(viaPrimary.width, 10);
    canvas.DrawSymbol(99, {20, 80}, primary, FontSpec{}, Pen(0xff000000, 1.0F));
    EXPECT_EQ(dc_->GetCurrentObject(gdi::ObjectKind::Font), pageFont);
    EXPECT_EQ(dc_->GetTextColor(), 0u);
  }
  EXPECT_GT(CountNonWhite(*surface_), 20);
  // Checked after the canvas is destroyed: each saved state must have been restored.
  EXPECT_EQ(dc_->SaveLevel(), 0);
}

TEST_F(WindowsCanvasTest, UnscaledTextIgnoresThePageMapping) {
  dc_->SetMapMode(gdi::MM_ANISOTROPIC);
  dc_->SetWindowExt({1000, 1000});
  dc_->SetViewportExt({10, 10});
  {
    WindowsCanvas canvas(*dc_);
    // Under this mapping 100 units make one pixel, so a 40 unit letter would vanish. More than 50
    // inked pixels show that the size was taken as device pixels.
    canvas.DrawTextUnscaled("W", {10, 60}, {"Arial", 40.0F}, 0xff000000, TextAlign::TopLeft);
  }
  EXPECT_GT(CountNonWhite(*surface_), 50);
  EXPECT_EQ(dc_->GetMapMode(), gdi::MM_ANISOTROPIC);
}

}  // namespace
}  // namespace qv::graphics::win
