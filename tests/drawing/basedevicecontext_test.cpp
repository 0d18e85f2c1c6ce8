/*
 * Tests the wrappers that change a drawing context for a while and put it back, together with the
 * makers and holders of GDI objects. The fixture supplies a context on a small white image. Tests
 * open an inner scope around a wrapper, because the restoring happens when the wrapper is
 * destroyed, and then read the underlying context directly. The later tests need no fixture and
 * check ownership of pens, face name cutting, font replacement and the conversion between logical
 * units and pixels.
 */
#include "drawing/basedevicecontext.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/clientdevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "drawing/musicfonts.h"
#include "drawing/pagedrawing.h"
#include "platform/gdi/drawingfixture.h"

namespace qv::graphics::win {
namespace {

using gdi::testing::WhiteImage;

class BaseDeviceContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = WhiteImage(50, 50);
    dc_ = std::make_unique<gdi::DeviceContext>(*surface_);
  }
  // Declared before dc_, which draws on it: members are destroyed in reverse order, so the context
  // goes first and the surface outlives it.
  std::unique_ptr<gdi::Surface> surface_;
  std::unique_ptr<gdi::DeviceContext> dc_;
};

// Two values of each of font and text colour are set, so that restoring the previous value instead
// of the first would show: the font would come back as the first made font, not the original.
TEST_F(BaseDeviceContextTest, PutsBackTheFirstValueOfEachKind) {
  const gdi::GdiHandle original = dc_->GetCurrentObject(gdi::ObjectKind::Font);
  // Both fonts are declared outside the inner scope, so they still exist when the wrapper puts the
  // original font back.
  const GdiObject first = MakeFont({.height = -10, .faceName = {"Arial"}});
  const GdiObject second = MakeFont({.height = -20, .faceName = {"Arial"}});
  {
    BaseDeviceContext wrapper(dc_.get());
    EXPECT_TRUE(wrapper.SelectFont(first.handle));
    EXPECT_TRUE(wrapper.SelectFont(second.handle));
    wrapper.SetTextColor(gdi::Rgb(1, 1, 1));
    wrapper.SetTextColor(gdi::Rgb(2, 2, 2));
    wrapper.SetROP2(gdi::R2_NOTXORPEN);
    wrapper.SetTextAlign(gdi::TA_BASELINE, OutputDeviceType::Display);
    EXPECT_EQ(dc_->GetCurrentObject(gdi::ObjectKind::Font), second.handle);
  }
  EXPECT_EQ(dc_->GetCurrentObject(gdi::ObjectKind::Font), original);
  EXPECT_EQ(dc_->GetTextColor(), gdi::Rgb(0, 0, 0));
  EXPECT_EQ(dc_->GetROP2(), gdi::R2_COPYPEN);
  EXPECT_EQ(dc_->GetTextAlign(), gdi::TA_TOP);
}

TEST_F(BaseDeviceContextTest, PreparedPageContext) {
  const gdi::GdiHandle music = gdi::CreateFontIndirect(MakeSymbolLogFont("QVW Symbols", -100));
  struct Row {
    const char* name;
    OutputDeviceType device;
    // The text alignment in force on the context after the prepared wrapper is gone.
    unsigned alignmentLeft;
  };
  const Row rows[] = {{"display", OutputDeviceType::Display, gdi::TA_TOP},
                      {"metafile leaves baseline", OutputDeviceType::Metafile, gdi::TA_BASELINE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the same alignment, whatever the row before it left behind.
    dc_->SetTextAlign(gdi::TA_TOP);
    {
      BaseDeviceContext prepared = make_basedevicecontext(dc_.get(), music, row.device);
      EXPECT_EQ(dc_->GetCurrentObject(gdi::ObjectKind::Font), music);
      EXPECT_EQ(dc_->GetBkMode(), gdi::TRANSPARENT);
      EXPECT_EQ(dc_->GetTextAlign(), gdi::TA_BASELINE);
    }
    // On a display the alignment returns to TA_TOP; on a metafile the baseline alignment stays,
    // while the background mode and font are put back in both rows.
    EXPECT_EQ(dc_->GetTextAlign(), row.alignmentLeft);
    EXPECT_EQ(dc_->GetBkMode(), gdi::OPAQUE);
    EXPECT_NE(dc_->GetCurrentObject(gdi::ObjectKind::Font), music);
  }
  {
    // An empty font handle gives a wrapper without the page preparation, so the background mode
    // stays OPAQUE even while the wrapper lives.
    BaseDeviceContext unprepared =
        make_basedevicecontext(dc_.get(), gdi::GdiHandle{}, OutputDeviceType::Display);
    EXPECT_EQ(dc_->GetBkMode(), gdi::OPAQUE);
  }
}

// With no context, selecting reports false and a setter has nothing to act on; the test passes as
// long as both calls return.
TEST_F(BaseDeviceContextTest, NullContextIsHarmless) {
  BaseDeviceContext wrapper(nullptr);
  EXPECT_FALSE(wrapper.SelectPen(gdi::GetStockObject(gdi::BLACK_PEN)));
  wrapper.SetBkMode(gdi::TRANSPARENT);
}

// Records the order of calls in events and, at the moment of release, whether the text colour is
// back to black. It hands out a context it does not own, which must outlive it.
class FakeWindow final : public gdi::IClientWindow {
 public:
  explicit FakeWindow(gdi::DeviceContext& dc) : dc_(dc) {}
  gdi::DeviceContext* GetDC() override {
    events.push_back("get");
    return &dc_;
  }
  void ReleaseDC(gdi::DeviceContext* dc) override {
    events.push_back(dc->GetTextColor() == 0 ? "release restored" : "release changed");
  }
  std::optional<geom::Rect<int>> GetClientRect() const override {
    return geom::Rect<int>{0, 0, 50, 50};
  }
  std::vector<std::string> events;

 private:
  gdi::DeviceContext& dc_;
};

// Were the context released before its values were put back, ReleaseDC would still see the colour
// Rgb(9, 9, 9), which is not 0, and record "release changed".
TEST_F(BaseDeviceContextTest, ClientContextRestoresBeforeReleasing) {
  FakeWindow window(*dc_);
  {
    ClientDeviceContext client(&window);
    client.SetTextColor(gdi::Rgb(9, 9, 9));
  }
  EXPECT_EQ(window.events, (std::vector<std::string>{"get", "release restored"}));
  EXPECT_EQ(GetClientRect(&window), (geom::Rect<int>{0, 0, 50, 50}));
}

TEST(GdiObjectMakersTest, StockPensAreNotOwned) {
  struct Row {
    const char* name;
    gdi::ColorRef colour;
    int width;
    int style;
    bool stock;
  };
  // Solid black and white pens of width 1 come from stock. Changing the width to 0, the style to
  // dotted or the colour to red is enough to get a pen of its own.
  const Row rows[] = {{"black one unit", 0, 1, gdi::PS_SOLID, true},
                      {"white one unit", 0xffffff, 1, gdi::PS_SOLID, true},
                      {"one pixel", 0, 0, gdi::PS_SOLID, false},
                      {"dotted", 0, 1, gdi::PS_DOT, false},
                      {"red", 0xff, 1, gdi::PS_SOLID, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GdiObject pen = MakePen(row.colour, row.width, row.style);
    EXPECT_EQ(pen.owned, !row.stock);
    // Kept from before the release, to show that releasing a stock pen returns false and leaves
    // its handle as it was, while an owned pen returns true and has its handle emptied.
    const gdi::GdiHandle before = pen.handle;
    EXPECT_EQ(ReleaseGdiObject(pen), !row.stock);
    EXPECT_EQ(static_cast<bool>(pen.handle), row.stock);
    if (row.stock) {
      EXPECT_EQ(pen.handle, before);
    }
  }
}

TEST(GdiObjectMakersTest, SymbolLogFontCutsLongFaces) {
  const gdi::LogFont font = MakeSymbolLogFont("QVW Symbols", -212);
  EXPECT_EQ(font.height, -212);
  EXPECT_EQ(font.weight, gdi::FW_THIN);
  EXPECT_EQ(font.charSet, gdi::SYMBOL_CHARSET);
  EXPECT_EQ(font.quality, gdi::PROOF_QUALITY);
  EXPECT_EQ(font.pitchAndFamily, gdi::VARIABLE_PITCH);
  EXPECT_EQ(FitFaceName(std::string(40, 'a')), std::string(30, 'a'));
  // "é" is one UTF-16 unit, "𝄞" two: 29 + 2 would not fit.
  EXPECT_EQ(FitFaceName(std::string(29, 'a') + "\xF0\x9D\x84\x9E"), std::string(29, 'a'));
  // The limit of 30 counts UTF-16 units and not bytes: this name is 31 bytes long but 30 units, so
  // it is kept whole. A character that does not fit is dropped entirely, never split.
  EXPECT_EQ(FitFaceName(std::string(29, 'a') + "\xC3\xA9"), std::string(29, 'a') + "\xC3\xA9");
}

TEST(MusicFontsTest, ReplaceKeepsTheSameFontAndDropsAnother) {
  MusicFonts fonts;
  const gdi::GdiHandle a = gdi::CreateFontIndirect(MakeSymbolLogFont("QVW Symbols", -100));
  const gdi::GdiHandle b = gdi::CreateFontIndirect(MakeSymbolLogFont("QVW Symbols", -50));
  fonts.ReplacePrimary(a);
  // The second call passes the handle already held, and it must survive being replaced by itself.
  fonts.ReplacePrimary(a);
  EXPECT_EQ(fonts.Primary(), a);
  fonts.ReplacePrimary(b);
  EXPECT_EQ(fonts.Primary(), b);
  fonts.ReplaceTenth(a);
  fonts.DeleteAll();
  EXPECT_FALSE(fonts.Primary());
  EXPECT_FALSE(fonts.Tenth());
}

TEST(GdiWrappersTest, OutputDeviceTypeAndLengths) {
  const std::pair<OutputDeviceType, OutputDeviceType> kinds[] = {
      {OutputDeviceType::Display, OutputDeviceType::Display},
      {OutputDeviceType::Printer, OutputDeviceType::Printer},
      {OutputDeviceType::Metafile, OutputDeviceType::Metafile}};
  for (const auto& [surfaceKind, expected] : kinds) {
    auto surface = WhiteImage(10, 10, 96, surfaceKind);
    gdi::DeviceContext dc(*surface);
    EXPECT_EQ(GetOutputDeviceType(dc), expected);
  }
  auto surface = WhiteImage(10, 10);
  gdi::DeviceContext dc(*surface);
  // Under Windows GDI the fixed map modes ignore calls that set extents, so the anisotropic mode
  // is chosen first.
  dc.SetMapMode(gdi::MM_ANISOTROPIC);
  dc.SetWindowExt({1270, 1270});
  dc.SetViewportExt({96, 96});
  dc.SetViewportOrg({5, 5});
  // 1270 logical units span 96 pixels. Lengths ignore the viewport origin and are rounded: 127
  // units are 9.6 pixels and give 10, 254 are 19.2 and give 19, and 2 pixels are 26.46 units and
  // give 26.
  EXPECT_EQ(LPtoDPLength(dc, 1270), 96);
  EXPECT_EQ(DPtoLPLength(dc, 2), 26);
  EXPECT_EQ(LPtoDPLengths(dc, 0, 127, 254, 1270), (std::array<int, 4>{0, 10, 19, 96}));
  EXPECT_FALSE(DPtoLPRect(dc, std::nullopt).has_value());
  // A rectangle is a position, so the viewport origin counts: 1270 becomes 96 + 5 = 101 and 635
  // becomes 48 + 5 = 53.
  EXPECT_EQ(LPtoDPRect(dc, {0, 0, 1270, 635}), (geom::Rect<int>{5, 5, 101, 53}));
}

}  // namespace
}  // namespace qv::graphics::win

namespace qv::graphics::win {
namespace {

TEST(ScreenMappingTest, APageOfNoWidthIsNotCentredInTheWindow) {
  auto surface = gdi::testing::WhiteImage(50, 50);
  gdi::DeviceContext dc(*surface);
  // The 0.0 yields a page of zero width. Although the window is 800 wide, the window origin must
  // stay at 0, 0 and not be moved to centre such a page.
  const ScreenPage page =
      SetupScreenMapping(dc, {10500, 14850}, 0.0, geom::Rect<int>{0, 0, 800, 600}, {0, 0});
  EXPECT_EQ(page.width, 0.0);
  EXPECT_EQ(dc.GetMapping().WindowOrg(), (geom::Point<int>{0, 0}));
}

}  // namespace
}  // namespace qv::graphics::win
