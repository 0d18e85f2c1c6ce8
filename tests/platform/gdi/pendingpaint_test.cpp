// Paint held back on a surface: shapes of one pen, brush colour, music font or text font reach
// Cairo together, yet every scene ends in the pixels it gets shape by shape, whatever comes
// between (another colour, a screen mix, an opaque text), nothing held back is missed by a
// reader, and held texts stay words in a PDF.

#include "platform/gdi/pendingpaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/drawingfixture.h"
#include "platform/gdi/fontcache.h"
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
// A ColorRef has red in its low byte while PixelAt gives 0x00RRGGBB, so the expected pixel needs a
// constant of its own.
constexpr std::uint32_t kRedPixel = 0xff0000u;
constexpr char kCrotchetHead = 99;

// Asks for a pen each time, so lines have to join even though their pens were created separately.
void Line(DeviceContext& dc, ColorRef colour, int width, geom::Point<int> from, geom::Point<int> to,
          int rop2 = R2_COPYPEN) {
  dc.SelectObject(CreatePen(PS_SOLID, width, colour));
  dc.SetROP2(rop2);
  dc.MoveTo(from);
  dc.LineTo(to);
  // Puts the plain mode back, so that a screen mix does not leak into the next shape.
  dc.SetROP2(R2_COPYPEN);
}

// The null pen leaves a pure fill without the last row and column: {40, 20, 80, 60} fills columns
// 40 to 78 and rows 20 to 58.
void Block(DeviceContext& dc, ColorRef colour, geom::Rect<int> rect) {
  dc.SelectObject(GetStockObject(NULL_PEN));
  dc.SelectObject(CreateSolidBrush(colour));
  dc.Rectangle(rect);
}

// Draws one music glyph with its baseline at the point. The background is transparent, as an
// opaque cell would cover its neighbours.
void Head(DeviceContext& dc, ColorRef colour, geom::Point<int> at) {
  dc.SelectObject(CreateFontIndirect(
      LogFont{.height = -60, .weight = FW_NORMAL, .charSet = SYMBOL_CHARSET}.WithFaceName(
          "QVW Symbols")));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_BASELINE);
  dc.SetTextColor(colour);
  dc.TextOut(at, std::string(1, kCrotchetHead));
}

// The white background colour matters only with OPAQUE, which one scene uses to blot out earlier
// text.
void Words(DeviceContext& dc, ColorRef colour, geom::Point<int> at, int bkMode = TRANSPARENT,
           const char* text = "HHH") {
  dc.SelectObject(CreateFontIndirect(
      LogFont{.height = -30, .weight = FW_BOLD, .charSet = DEFAULT_CHARSET}.WithFaceName(
          "Liberation Sans")));
  dc.SetBkMode(bkMode);
  dc.SetBkColor(Rgb(255, 255, 255));
  dc.SetTextAlign(TA_BASELINE);
  dc.SetTextColor(colour);
  dc.TextOut(at, text);
}

// A polygon filled with the brush and outlined with a one-pixel pen, both of the colour, as
// beams, ties and slurs are drawn.
void Shape(DeviceContext& dc, ColorRef colour, std::initializer_list<geom::Point<int>> points) {
  dc.SelectObject(CreatePen(PS_SOLID, 0, colour));
  dc.SelectObject(CreateSolidBrush(colour));
  const std::vector<geom::Point<int>> corners(points);
  dc.Polygon(corners);
}

// Pen and brush differ in colour, so the frame has to be painted after its own fill.
void Framed(DeviceContext& dc, ColorRef pen, ColorRef brush, geom::Rect<int> rect) {
  dc.SelectObject(CreatePen(PS_SOLID, 3, pen));
  dc.SelectObject(CreateSolidBrush(brush));
  dc.Rectangle(rect);
}

// One drawing that is run both held back and shape by shape. The probe catches the case where both
// runs are wrong in the same way and so still agree.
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
    // Set before the first shape, so that the whole scene goes one way.
    image->Pending().SetHoldBack(holdBack);
    DeviceContext dc(*image);
    scene.draw(dc);
    return image;
  }
};

// Several scenes draw one colour, then another across it, then the first again. Painting both
// shapes of the first colour together, at either end, would put one of them on the wrong side of
// the other colour.
TEST_F(PendingPaintTest, ScenesEndInThePixelsPaintedShapeByShape) {
  const Scene scenes[] = {
      {"a line over another colour stays on top",
       [](DeviceContext& dc) {
         // The black block covers the first line at (60, 40), so only the second line, painted
         // after the block, can make that pixel red.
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
         // The probe sits at the first head, just above its baseline; black there would mean that
         // this head had waited for the second.
         Head(dc, kBlack, {40, 50});
         Block(dc, kRed, {0, 0, 120, 80});
         Head(dc, kBlack, {90, 50});
       },
       {45, 45},
       kRedPixel},
      {"a text paints over what was held back before it",
       [](DeviceContext& dc) {
         // The second block covers the tail of the text, so the letters must go between two fills
         // of the same colour.
         Block(dc, kRed, {0, 0, 120, 80});
         Words(dc, kBlack, {10, 50});
         Block(dc, kRed, {60, 0, 120, 80});
       },
       {100, 40},
       kRedPixel},
      {"a text under another colour stays under it",
       [](DeviceContext& dc) {
         Words(dc, kBlack, {10, 50});
         Block(dc, kRed, {0, 0, 60, 80});
         Words(dc, kBlack, {70, 50});
       },
       {20, 40},
       kRedPixel},
      {"an opaque text covers the texts held back under it",
       [](DeviceContext& dc) {
         // Same font and colour, yet the second text cannot join the first: its white cell must
         // wipe out the letters already there.
         Words(dc, kBlack, {10, 50});
         Words(dc, kBlack, {10, 50}, OPAQUE, "--");
       },
       {20, 40},
       0xffffffu},
      {"polygons turning either way fill their overlap",
       [](DeviceContext& dc) {
         // The first outline goes right and then down, the second down and then right. In a joint
         // winding fill the opposite turns would cancel to 0 at (55, 55) and leave a hole.
         Shape(dc, kBlack, {{10, 10}, {70, 10}, {70, 70}, {10, 70}});
         Shape(dc, kBlack, {{40, 40}, {40, 78}, {110, 78}, {110, 40}});
       },
       {55, 55},
       0u},
      {"a polygon whose edges cross keeps its even-odd hole",
       [](DeviceContext& dc) {
         // The outline winds twice round (60, 40). A winding fill would ink that point, so this
         // shape cannot share one.
         Shape(dc, kBlack, {{60, 2}, {95, 75}, {5, 28}, {115, 28}, {25, 75}});
       },
       {60, 40},
       0xffffffu},
      {"a beam over a stem of another colour stays on top",
       [](DeviceContext& dc) {
         // At column 60 the beam covers rows 25 to 35, so row 30 is black only if the second beam
         // comes after the red line.
         Shape(dc, kBlack, {{10, 30}, {110, 20}, {110, 30}, {10, 40}});
         Line(dc, kRed, 4, {60, 0}, {60, 80});
         Shape(dc, kBlack, {{10, 30}, {110, 20}, {110, 30}, {10, 40}});
       },
       {60, 30},
       0u},
      {"a tie with back-and-forth ends fills as it is",
       [](DeviceContext& dc) {
         // Corners repeated in place and at the close add no turn and must not be taken for a
         // crossing. At column 60 the tie lies between rows 30 and 34.
         Shape(dc, kBlack,
               {{10, 40},
                {10, 40},
                {30, 30},
                {90, 30},
                {110, 40},
                {110, 40},
                {90, 34},
                {30, 34},
                {10, 40}});
       },
       {60, 32},
       0u},
      {"a frame stays over its fill and under what follows",
       [](DeviceContext& dc) {
         // The block has the colour of the fill, but joining that fill would put it under the left
         // side of the frame, which it has to cover. The probe on the top edge shows that the
         // frame lies over its own fill.
         Framed(dc, kRed, kBlack, {20, 20, 100, 60});
         Block(dc, kBlack, {0, 0, 21, 80});
       },
       {60, 20},
       kRedPixel},
      {"a screen mix inverts what was held back under it",
       [](DeviceContext& dc) {
         // R2_NOT inverts what is already on the image, so the block has to be painted first:
         // black turns white at (30, 40). Were the block painted after the line, the pixel would
         // end black.
         Block(dc, kBlack, {0, 0, 60, 80});
         Line(dc, kBlack, 1, {0, 40}, {120, 40}, R2_NOT);
       },
       {30, 40},
       0xffffffu},
      {"bars of joined staves overlap and join",
       [](DeviceContext& dc) {
         // The two fills share rows 30 to 48 and the second ends at row 68. Row 71 is reached only
         // by the last centre line, so joining must not lose its longer end.
         Block(dc, kBlack, {40, 10, 46, 50});
         Line(dc, kBlack, 1, {43, 10}, {43, 50});
         Block(dc, kBlack, {40, 30, 46, 70});
         Line(dc, kBlack, 1, {43, 30}, {43, 72});
       },
       {43, 71},
       0u},
      {"overlapping lines of one row join",
       [](DeviceContext& dc) {
         // The third line lies wholly inside the 10 to 80 that the first two cover, so a join has
         // to keep the farthest end, not the latest. Column 75 is past the third line's end; the
         // fourth line starts after a gap and stays apart.
         Line(dc, kBlack, 1, {10, 43}, {50, 43});
         Line(dc, kBlack, 1, {30, 43}, {80, 43});
         Line(dc, kBlack, 1, {40, 43}, {60, 43});
         Line(dc, kBlack, 1, {90, 43}, {110, 43});
       },
       {75, 43},
       0u},
      {"rectangles of no width and overlapping ones fill together",
       [](DeviceContext& dc) {
         // With a null pen the fill ends one short of the right edge, so left and right both at 30
         // would span from 30 back to 29, an outline turned the other way. In a joint winding fill
         // that could cut column 29 out of the second block.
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

// Everything is black and the texts are transparent, so any order gives the same pixels and shapes
// of a kind can be gathered although the loop alternates kinds. Painting at each change of pen or
// font would raise the runs towards 40.
TEST_F(PendingPaintTest, ShapesOfOnePenAndFontReachCairoTogether) {
  auto image = WhiteImage(400, 120);
  {
    // The context has to end before the counts are read: its end paints what is held, which
    // Painted does not do.
    DeviceContext dc(*image);
    for (int i = 0; i < 10; ++i) {
      const int x = 10 + 35 * i;
      Head(dc, kBlack, {x, 50});
      Line(dc, kBlack, 2, {x + 20, 45}, {x + 20, 5});
      Shape(dc, kBlack, {{x + 20, 5}, {x + 50, 8}, {x + 50, 14}, {x + 20, 11}});
      Words(dc, kBlack, {x, 100}, TRANSPARENT, "Ab");
    }
  }
  // Heads, stems, beams filled and outlined, texts: four calls for forty shapes.
  EXPECT_EQ(image->Pending().Painted().shapes, 40u);
  EXPECT_EQ(image->Pending().Painted().runs, 4u);
}

// Texts held as glyphs show what Pango draws of them, pixel for pixel: kerning pairs, spaces,
// accents, a fallback font, italic; underlined text is left to Pango.
TEST_F(PendingPaintTest, HeldTextsShowTheGlyphsPangoDraws) {
  struct Case {
    const char* name;
    LogFont font;
    const char* text;
  };
  // Accents come both as single characters and as combining marks over or under a letter, whose
  // glyphs need offsets of their own.
  const Case cases[] = {
      {"plain", LogFont{.height = -26, .weight = FW_NORMAL}.WithFaceName("Liberation Sans"),
       "AVAV To, Wa. 12"},
      {"accents and a fallback font",
       LogFont{.height = -26, .weight = FW_NORMAL}.WithFaceName("Liberation Serif"),
       "B\u266d Cre\u0300me \u00e9t\u00e9 q\u0301x\u0323"},
      {"bold italic", LogFont{.height = -23, .weight = FW_BOLD, .italic = 1}.WithFaceName("Arial"),
       "Allegro vivace"},
      {"underlined", LogFont{.height = -20, .underline = 1}.WithFaceName("Liberation Sans"),
       "dolce"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto font = FontCache::Instance().Get(c.font, c.font.height);
    ASSERT_TRUE(font.has_value());
    auto byPango = WhiteImage(300, 50);
    // The reference is drawn straight with the cached font, past the context and its held paint,
    // so its colour is set by hand to the black a new context starts with.
    cairo_set_source_rgb(byPango->Cairo(), 0, 0, 0);
    (*font)->Draw(byPango->Cairo(), 7, 35, c.text);
    auto held = WhiteImage(300, 50);
    {
      DeviceContext dc(*held);
      dc.SelectObject(CreateFontIndirect(c.font));
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextAlign(TA_BASELINE);
      dc.TextOut({7, 35}, c.text);
    }
    // Two blank images would be equal as well, so some ink is required first.
    EXPECT_GT(CountNonWhite(*byPango), 100);
    EXPECT_EQ(CountDifferent(*byPango, *held), 0);
  }
}

// pdftotext reads back the words of texts held back and shown together, characters that only
// a fallback font has among them.
TEST_F(PendingPaintTest, HeldTextsStayWordsInAPdf) {
  const test::TempFolder folder;
  const auto file = folder.path / "words.pdf";
  const std::string lines[] = {"Piccolo", "B\u266d Clarinet", "Horn in F",
                               "Cr\u00e8me bru\u0302le\u0301e"};
  {
    auto pdf = Surface::MakePdf(file, {600, 400}, 72).value();
    {
      DeviceContext dc(*pdf);
      int y = 50;
      // The baseline moves before each call, giving 110, 170, 230 and 290, so the texts stay
      // separate lines.
      for (const auto& line : lines) Words(dc, kBlack, {20, y += 60}, TRANSPARENT, line.c_str());
    }
    // Fewer runs than texts shows that some were really shown together; otherwise the word check
    // would say nothing about joined text.
    EXPECT_LT(pdf->Pending().Painted().runs, std::size(lines));
    pdf->Finish();
  }
  const auto text = folder.path / "words.txt";
  // Needs pdftotext on the search path. The single quotes keep a space in the folder's path from
  // splitting the arguments.
  const std::string command = "pdftotext '" + file.string() + "' '" + text.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(text);
  // Both sides are split at white space, so only the words and their order count, not the spacing
  // pdftotext chooses.
  std::vector<std::string> read{std::istream_iterator<std::string>(in),
                                std::istream_iterator<std::string>()};
  std::vector<std::string> written;
  for (const auto& line : lines) {
    std::istringstream words(line);
    written.insert(written.end(), std::istream_iterator<std::string>(words),
                   std::istream_iterator<std::string>());
  }
  EXPECT_EQ(read, written);
}

// The file a metafile export writes shows what reaches Cairo: the overlapping stretches of
// bars, of their centre lines and of lines of one row are written once.
TEST_F(PendingPaintTest, OverlappingBarsAndLinesOfOneColumnOrRowAreWrittenOnce) {
  const test::TempFolder folder;
  const auto file = folder.path / "bars.svg";
  {
    auto svg = Surface::MakeSvg(file, {100, 100}, 72).value();
    DeviceContext dc(*svg);
    // Bars 30 high start 20 apart and so overlap by 10: joined, they make one bar from 10 to 80,
    // and their centre lines one line.
    for (const int top : {10, 30, 50}) {
      Block(dc, kBlack, {40, top, 46, top + 30});
      Line(dc, kBlack, 1, {43, top}, {43, top + 30});
    }
    Line(dc, kBlack, 1, {60, 10}, {60, 20});  // apart from the others: stays a line of its own
    Line(dc, kBlack, 1, {60, 40}, {60, 50});
    // The stretches 10 to 35, 30 to 55 and 50 to 75 join into one line from 10 to 75.
    for (const int left : {10, 30, 50}) Line(dc, kBlack, 1, {left, 80}, {left + 25, 80});
    Line(dc, kBlack, 1, {10, 90}, {20, 90});  // a row apart from the others: two lines
    Line(dc, kBlack, 1, {30, 90}, {40, 90});
    // The context still exists here, so Finish itself has to bring out the held paint before the
    // file is closed.
    svg->Finish();
  }
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string paths;
  // Gathers the data of each path's d attribute. The search text is four characters long, so at +
  // 4 is the first one after the opening quote and the next quote ends the data.
  for (std::size_t at = text.find(" d=\""); at != std::string::npos;
       at = text.find(" d=\"", at + 1)) {
    paths += text.substr(at, text.find('"', at + 4) - at);
  }
  // One rectangle (three edges and a close), the centre line, the two lines apart, the joined
  // row and the two lines of the row apart.
  EXPECT_EQ(std::ranges::count(paths, 'Z'), 1) << text;
  // Line commands add up to 3 for the rectangle, 1 for the centre line, 2 for column 60, 1 for the
  // joined row and 2 for row 90.
  EXPECT_EQ(std::ranges::count(paths, 'L'), 9) << text;
}

TEST_F(PendingPaintTest, HeldPaintIsPaintedBeforeAnyoneReadsTheSurface) {
  auto image = WhiteImage(100, 50);
  DeviceContext dc(*image);
  Line(dc, kBlack, 1, {10, 20}, {90, 20});
  EXPECT_EQ(image->Pending().Painted().runs, 0u);
  // PixelAt asks the surface for its Cairo context, and the held line has to come out at that
  // point: the runs go from 0 to 1.
  EXPECT_EQ(PixelAt(*image, 50, 20), 0u);
  EXPECT_EQ(image->Pending().Painted().runs, 1u);

  Block(dc, kBlack, {10, 30, 20, 40});
  // The block is still held here. Coming out after the white it would leave black pixels, so it
  // must be painted or dropped before.
  image->PaintWhite();
  EXPECT_EQ(CountNonWhite(*image), 0);
}

}  // namespace
}  // namespace qv::gdi
