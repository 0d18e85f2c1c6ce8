// Paint held back on a surface: shapes of one pen, brush colour or music font reach Cairo
// together, yet every scene ends in the pixels it gets shape by shape, whatever comes between
// (another colour, a screen mix, a text), and nothing held back is missed by a reader.

#include "platform/gdi/pendingpaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/drawingfixture.h"
#include "platform/gdi/gdiconstants.h"
#include "support/tempfolder.h"

namespace qv::gdi {
namespace {

using testing::CountDifferent;
using testing::CountNonWhite;
using testing::PixelAt;
using testing::WhiteImage;

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr std::uint32_t kRedPixel = 0xff0000u;
constexpr char kCrotchetHead = 99;

void Line(DeviceContext& dc, ColorRef colour, int width, geom::Point<int> from, geom::Point<int> to,
          int rop2 = R2_COPYPEN) {
  dc.SelectObject(CreatePen(PS_SOLID, width, colour));
  dc.SetROP2(rop2);
  dc.MoveTo(from);
  dc.LineTo(to);
  dc.SetROP2(R2_COPYPEN);
}

void Block(DeviceContext& dc, ColorRef colour, geom::Rect<int> rect) {
  dc.SelectObject(GetStockObject(NULL_PEN));
  dc.SelectObject(CreateSolidBrush(colour));
  dc.Rectangle(rect);
}

void Head(DeviceContext& dc, ColorRef colour, geom::Point<int> at) {
  dc.SelectObject(CreateFontIndirect(
      LogFont{.height = -60, .weight = FW_NORMAL, .charSet = SYMBOL_CHARSET}.WithFaceName(
          "QVW Symbols")));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_BASELINE);
  dc.SetTextColor(colour);
  dc.TextOut(at, std::string(1, kCrotchetHead));
}

void Words(DeviceContext& dc, ColorRef colour, geom::Point<int> at) {
  dc.SelectObject(CreateFontIndirect(
      LogFont{.height = -30, .weight = FW_BOLD, .charSet = DEFAULT_CHARSET}.WithFaceName(
          "Liberation Sans")));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_BASELINE);
  dc.SetTextColor(colour);
  dc.TextOut(at, "HHH");
}

struct Scene {
  const char* name;
  std::function<void(DeviceContext&)> draw;
  geom::Point<int> probe;  // a pixel whose colour the order decides
  std::uint32_t expected;
};

class PendingPaintTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::RegisterProgramFonts(); }

  static std::unique_ptr<Surface> Painted(const Scene& scene, bool holdBack) {
    auto image = WhiteImage(120, 80);
    image->Pending().SetHoldBack(holdBack);
    DeviceContext dc(*image);
    scene.draw(dc);
    return image;
  }
};

TEST_F(PendingPaintTest, ScenesEndInThePixelsPaintedShapeByShape) {
  const Scene scenes[] = {
      {"a line over another colour stays on top",
       [](DeviceContext& dc) {
         Line(dc, kRed, 6, {0, 40}, {120, 40});
         Block(dc, kBlack, {40, 20, 80, 60});
         Line(dc, kRed, 6, {0, 40}, {120, 40});
       },
       {60, 40},
       kRedPixel},
      {"a block over another colour stays on top",
       [](DeviceContext& dc) {
         Block(dc, kRed, {10, 10, 50, 50});
         Line(dc, kBlack, 10, {0, 30}, {120, 30});
         Block(dc, kRed, {20, 20, 40, 40});
       },
       {30, 30},
       kRedPixel},
      {"a glyph under another colour stays under it",
       [](DeviceContext& dc) {
         Head(dc, kBlack, {40, 50});
         Block(dc, kRed, {0, 0, 120, 80});
         Head(dc, kBlack, {90, 50});
       },
       {45, 45},
       kRedPixel},
      {"a text paints over what was held back before it",
       [](DeviceContext& dc) {
         Block(dc, kRed, {0, 0, 120, 80});
         Words(dc, kBlack, {10, 50});
         Block(dc, kRed, {60, 0, 120, 80});
       },
       {100, 40},
       kRedPixel},
      {"a screen mix inverts what was held back under it",
       [](DeviceContext& dc) {
         Block(dc, kBlack, {0, 0, 60, 80});
         Line(dc, kBlack, 1, {0, 40}, {120, 40}, R2_NOT);
       },
       {30, 40},
       0xffffffu},
      {"bars of joined staves overlap and join",
       [](DeviceContext& dc) {
         Block(dc, kBlack, {40, 10, 46, 50});
         Line(dc, kBlack, 1, {43, 10}, {43, 50});
         Block(dc, kBlack, {40, 30, 46, 70});
         Line(dc, kBlack, 1, {43, 30}, {43, 72});
       },
       {43, 71},
       0u},
      {"rectangles of no width and overlapping ones fill together",
       [](DeviceContext& dc) {
         Block(dc, kBlack, {30, 10, 30, 70});
         Block(dc, kBlack, {20, 30, 40, 50});
       },
       {29, 40},
       0u},
  };
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    const auto plain = Painted(scene, false);
    const auto held = Painted(scene, true);
    EXPECT_EQ(PixelAt(*held, scene.probe.x, scene.probe.y), scene.expected);
    EXPECT_EQ(CountDifferent(*plain, *held), 0);
  }
}

TEST_F(PendingPaintTest, ShapesOfOnePenAndFontReachCairoTogether) {
  auto image = WhiteImage(400, 80);
  {
    DeviceContext dc(*image);
    for (int i = 0; i < 10; ++i) {
      Head(dc, kBlack, {10 + 35 * i, 50});
      Line(dc, kBlack, 2, {30 + 35 * i, 45}, {30 + 35 * i, 5});
    }
  }
  EXPECT_EQ(image->Pending().Painted().shapes, 20u);
  EXPECT_EQ(image->Pending().Painted().runs, 2u);
}

// The file a metafile export writes shows what reaches Cairo: the overlapping stretches of
// bars and of their centre lines are written once.
TEST_F(PendingPaintTest, OverlappingBarsOfOneColumnAreWrittenOnce) {
  const test::TempFolder folder;
  const auto file = folder.path / "bars.svg";
  {
    auto svg = Surface::MakeSvg(file, {100, 100}, 72).value();
    DeviceContext dc(*svg);
    for (const int top : {10, 30, 50}) {
      Block(dc, kBlack, {40, top, 46, top + 30});
      Line(dc, kBlack, 1, {43, top}, {43, top + 30});
    }
    Line(dc, kBlack, 1, {60, 10}, {60, 20});  // apart from the others: stays a line of its own
    Line(dc, kBlack, 1, {60, 40}, {60, 50});
    svg->Finish();
  }
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string paths;
  for (std::size_t at = text.find(" d=\""); at != std::string::npos;
       at = text.find(" d=\"", at + 1)) {
    paths += text.substr(at, text.find('"', at + 4) - at);
  }
  // One rectangle (three edges and a close), the centre line and the two lines apart.
  EXPECT_EQ(std::ranges::count(paths, 'Z'), 1) << text;
  EXPECT_EQ(std::ranges::count(paths, 'L'), 6) << text;
}

TEST_F(PendingPaintTest, HeldPaintIsPaintedBeforeAnyoneReadsTheSurface) {
  auto image = WhiteImage(100, 50);
  DeviceContext dc(*image);
  Line(dc, kBlack, 1, {10, 20}, {90, 20});
  EXPECT_EQ(image->Pending().Painted().runs, 0u);
  EXPECT_EQ(PixelAt(*image, 50, 20), 0u);
  EXPECT_EQ(image->Pending().Painted().runs, 1u);

  Block(dc, kBlack, {10, 30, 20, 40});
  image->PaintWhite();
  EXPECT_EQ(CountNonWhite(*image), 0);
}

}  // namespace
}  // namespace qv::gdi
