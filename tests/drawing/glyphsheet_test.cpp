// Draws every music symbol through the project's drawing layer on a stave, at the point the
// display code would draw it, with a red cross at that point, and writes the sheet as
// glyphsheet_<pixels per line gap>.png into the test's working folder. Stave lines are grey,
// helper heads and stems grey and blue, labels green; only the symbols themselves are black, so
// the test also checks that every symbol left black ink in its cell.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "drawing/musicfonts.h"
#include "drawing/pagedrawing.h"
#include "paths/testpaths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "platform/gdi/surface.h"
#include "qvcore/foundation/fontutils.h"
#include "support/picturefolder.h"

namespace {

using Point = geom::Point<int>;
using qv::SymbolIndex;
namespace gdi = qv::gdi;
namespace win = qv::graphics::win;

constexpr int kGap = 100;        // line gap in page units
constexpr int kHeadWidth = 130;  // the context's head width: 1.3 line gaps
constexpr int kColumns = 10;
constexpr int kCellWidth = 10 * kGap;
// The middle line lies 8 gaps below the cell's top, which leaves 6 gaps above the stave and 6
// below it for tall symbols and labels.
constexpr int kCellHeight = 16 * kGap;

constexpr gdi::ColorRef kGrey = gdi::Rgb(170, 170, 170);
constexpr gdi::ColorRef kBlue = gdi::Rgb(40, 80, 220);
constexpr gdi::ColorRef kRed = gdi::Rgb(230, 0, 0);
// The helper colours must each keep at least one channel at 140 or more, or InkIn would count them
// as ink. Green sits exactly on that limit.
constexpr gdi::ColorRef kGreen = gdi::Rgb(0, 140, 0);

// One stave of the sheet: g is the line gap, x the note column, m the middle line.
struct Stave {
  int left;
  int x;
  int m;
  // Page y grows downwards, so the top line has the smaller y.
  [[nodiscard]] int Top() const { return m - 2 * kGap; }
  [[nodiscard]] int Bottom() const { return m + 2 * kGap; }
};

// Draws on a context and with fonts that it only refers to; both must outlive it. Pens and label
// fonts are put back after use, but the text colour is not, so each method that draws text sets
// its own first.
class Sheet {
 public:
  Sheet(gdi::DeviceContext& dc, const qv::MusicFonts& fonts) : dc_(dc), fonts_(fonts) {}

  void Symbol(SymbolIndex symbol, Point at, gdi::ColorRef colour = 0) {
    dc_.SetTextColor(colour);
    win::DrawSymbol(dc_, symbol, at, fonts_);
    Cross(at);
  }
  // Grey and without a cross: a helper head is too light for InkIn, so it cannot stand in for a
  // symbol that failed to draw.
  void Helper(SymbolIndex symbol, Point at) {
    dc_.SetTextColor(kGrey);
    win::DrawSymbol(dc_, symbol, at, fonts_);
  }
  void Line(Point from, Point to, gdi::ColorRef colour, int width) {
    auto pen = gdi::GdiHandle::MakePen(gdi::LogPen{gdi::PS_SOLID, width, colour});
    // The old pen is kept and selected again before the new one goes out of scope, so the context
    // is not left with a pen that belongs to this call. A width of 0 gives a line one pixel wide
    // at either zoom.
    const auto old = dc_.SelectObject(pen);
    dc_.MoveTo(from);
    dc_.LineTo(to);
    dc_.SelectObject(old);
  }
  void StaveLines(const Stave& s) {
    // Five lines around the middle one, each 900 units long. They end at the cell's right edge,
    // and the next stave starts 100 units further on.
    for (int line = -2; line <= 2; ++line)
      Line({s.left, s.m + line * kGap}, {s.left + kCellWidth - kGap, s.m + line * kGap}, kGrey, 0);
  }
  void Label(const Stave& s, SymbolIndex symbol) {
    // In GDI a negative height asks for the character height without the internal leading, so the
    // digits are based on one line gap.
    auto font = win::MakeFontFromParams(-kGap, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::ANSI_CHARSET,
                                        0, 0, 0, 0, "Arial");
    const auto old = dc_.SelectObject(font.handle);
    dc_.SetTextColor(kGreen);
    dc_.TextOut({s.left, s.m - 6 * kGap}, std::to_string(symbol));
    dc_.SelectObject(old);
  }
  [[nodiscard]] gdi::DeviceContext& Dc() const { return dc_; }
  // The extent the display measures: in the font that holds the symbol.
  [[nodiscard]] geom::Size<int> Extent(SymbolIndex symbol) const {
    // The wrapper puts the earlier font back when it is destroyed, after the extent has been
    // measured. A symbol without a font name of its own is measured in whatever font is current,
    // so the primary font must be selected on the context beforehand.
    win::BaseDeviceContext wrapper(&dc_);
    if (!qv::FontUtils::GetSymbolFontName(symbol).empty()) wrapper.SelectFont(fonts_.Secondary());
    return win::GetSymbolExtent(dc_, symbol);
  }

 private:
  void Cross(Point at) {
    // 33 units, a third of a gap, to each side of the point.
    const int arm = kGap / 3;
    Line({at.x - arm, at.y}, {at.x + arm, at.y}, kRed, 0);
    Line({at.x, at.y - arm}, {at.x, at.y + arm}, kRed, 0);
  }

  gdi::DeviceContext& dc_;
  const qv::MusicFonts& fonts_;
};

// The head glyph's origin for a head centred at p.
Point HeadOrigin(Point p) { return {p.x - kHeadWidth / 2, p.y + kGap / 2}; }

// A crotchet head at the middle line with its stem as the note display draws it, and the
// flag symbol at the head's origin.
void FlagWithStem(Sheet& sheet, const Stave& s, SymbolIndex flag, bool up, int stemLength) {
  const Point p{s.x, s.m};
  if (flag == 80 || flag == 102) {  // the crotchet's tail is a stem of its own
    sheet.Helper(99, HeadOrigin(p));
    sheet.Symbol(flag, HeadOrigin(p));
    return;
  }
  // The pen is 130 * 16 / 260 = 8 units wide and half of it is 4.
  const int penWidth = kHeadWidth * 16 / 260;
  const int half = kHeadWidth * 8 / 260;
  sheet.Helper(99, HeadOrigin(p));
  // Moving the stem's centre inwards by half the pen lines its outer edge up with the head's edge:
  // for an upward stem the centre is x + 65 - 4 = x + 61, and the pen covers x + 57 to x + 65.
  const int stemX = up ? p.x + kHeadWidth / 2 - half : p.x - kHeadWidth / 2 + half;
  // The stem starts a tenth of a gap from the head's centre on the stem's side, but its length is
  // counted from the centre itself.
  const int start = up ? p.y - kGap / 10 : p.y + kGap / 10;
  const int end = up ? p.y - stemLength : p.y + stemLength;
  sheet.Line({stemX, start}, {stemX, end}, kBlue, penWidth);
  sheet.Symbol(flag, HeadOrigin(p));
}

// A rest or other ornament drawn at the x of its tick and the y of its pitch step, moved by
// its offset in percent of the glyph's extent.
void Ornament(Sheet& sheet, const Stave& s, SymbolIndex symbol, int pitch) {
  // Pitch 35 is the middle line and each step is half a gap, upwards for higher pitches: 37 lies
  // 100 units above it and 31 lies 200 below, on the bottom line. Multiplying before halving keeps
  // odd steps exact.
  const int y = s.m - (kGap * (pitch - 35)) / 2;
  const auto extent = sheet.Extent(symbol);
  const auto offset = qv::FontUtils::GetSymbolOffset(symbol);
  // An offset of -50 with an extent 130 wide moves the symbol 65 units left. The extent must come
  // from the font that holds the symbol, or the shift would be scaled by the wrong glyph.
  const int dx = win::RoundHalfAway(offset.x * extent.width / 100.0);
  const int dy = win::RoundHalfAway(offset.y * extent.height / 100.0);
  sheet.Symbol(symbol, {s.x + dx, y + dy});
}

using Placement = std::function<void(Sheet&, const Stave&, SymbolIndex)>;

// Both ends of the range are included.
struct PlacementRow {
  SymbolIndex first;
  SymbolIndex last;
  Placement place;
};

// Builds the table that says, for each range of symbol numbers, how a symbol is placed on its
// stave. The ranges leave gaps, such as 41 to 44, so a symbol newly added to the symbol names may
// need a row here before the test passes.
std::vector<PlacementRow> Placements() {
  const auto onMiddleLine = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    // Symbol 97 is set 25 units further left and symbol 96 50 units, in both of its positions.
    const int shift = id == 97 ? kGap / 4 : id == 96 ? kGap / 2 : 0;
    Point origin = HeadOrigin({s.x, s.m});
    origin.x -= shift;
    sheet.Symbol(id, origin);
    // The second copy sits three gaps to the right and half a gap higher, in the space above the
    // middle line.
    Point inSpace = HeadOrigin({s.x + 3 * kGap, s.m - kGap / 2});
    inSpace.x -= shift;
    sheet.Symbol(id, inSpace);
  };
  // The note display draws an accidental 1.5 line gaps left of the note's x.
  const auto besideHead = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    const Point head = HeadOrigin({s.x, s.m});
    sheet.Helper(99, head);
    sheet.Symbol(id, {s.x - 3 * kGap / 2, head.y});
  };
  const auto dotInSpace = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    // Head and dot share one origin, half a gap higher than for a head on the middle line, so the
    // dot falls in a space and is not hidden on a stave line.
    const Point head = HeadOrigin({s.x, s.m - kGap / 2});
    sheet.Helper(99, head);
    sheet.Symbol(id, head);
  };
  const auto accentAboveHead = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Helper(99, HeadOrigin({s.x, s.m}));
    sheet.Symbol(id, HeadOrigin({s.x, s.m - 2 * kGap}));
  };
  const auto flag = [](bool up, int length) {
    // The direction and length are captured by value, because the returned function is called long
    // after this call's parameters are gone.
    return [up, length](Sheet& sheet, const Stave& s, SymbolIndex id) {
      FlagWithStem(sheet, s, id, up, length);
    };
  };
  const auto clef = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.left + kGap, s.Bottom()});
  };
  const auto commonTime = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.x, s.Bottom()});
  };
  const auto timeDigit = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    // The digit starts 60 units left of the note column, half of an assumed advance of 1.2 gaps.
    // It is drawn twice, standing on the middle line and on the bottom line, as the two numbers of
    // a time signature.
    const int advance = (6 * kGap) / 5;
    sheet.Symbol(id, {s.x - advance / 2, s.m});
    sheet.Symbol(id, {s.x - advance / 2, s.Bottom()});
  };
  const auto restAt = [](int pitch) {
    return [pitch](Sheet& sheet, const Stave& s, SymbolIndex id) { Ornament(sheet, s, id, pitch); };
  };
  const auto note = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, HeadOrigin({s.x, s.m}));
  };
  const auto aboveStave = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.x - kGap, s.Top() - kGap});
  };
  const auto tupletNumber = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    const Point p{s.x, s.Top() - 2 * kGap};
    // The baseline lies 66 units below p, which is 134 units above the top line.
    sheet.Symbol(id, {p.x - kGap / 2, p.y + 2 * kGap / 3});
  };
  const auto bracketHook = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    const int barLeft = s.left + kGap;
    auto brush = gdi::GdiHandle::MakeBrush(gdi::LogBrush{gdi::BS_SOLID, kBlue});
    const auto oldBrush = sheet.Dc().SelectObject(brush);
    // The bar is 100 * 28 / 50 = 56 units wide and spans the stave.
    sheet.Dc().Rectangle({barLeft, s.Top(), barLeft + kGap * 28 / 50, s.Bottom()});
    sheet.Dc().SelectObject(oldBrush);
    // Symbol 182 is drawn at the middle line, the other one two gaps below the bottom line.
    sheet.Symbol(id, {barLeft, id == 182 ? s.m : s.Bottom() + 2 * kGap});
  };
  const auto curlyBrace = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.left, s.Bottom()});
  };
  const auto marker = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.x - kGap, s.Top() - kGap});
  };
  const auto arrowLeft = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.x - 2 * kGap, s.m + kGap});
  };
  const auto fromX = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.x, s.m + kGap});
  };
  const auto regionSymbol = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    sheet.Symbol(id, {s.left + kGap, s.Top() - 2 * kGap});
  };
  const auto dynamic = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    // Pitch 27 is eight steps below the middle line, so the point lies two gaps under the stave.
    Ornament(sheet, s, id, 27);
  };
  const auto ornament = [](Sheet& sheet, const Stave& s, SymbolIndex id) {
    // Pitch 41 is six steps above the middle line, one gap over the stave.
    Ornament(sheet, s, id, 41);
  };
  return {
      {34, 37, marker},
      {38, 38, arrowLeft},
      {39, 40, fromX},
      {45, 47, commonTime},
      {48, 57, timeDigit},
      {58, 61, note},
      {62, 62, aboveStave},
      {65, 65, ornament},
      {66, 68, clef},
      {69, 69, accentAboveHead},
      {70, 71, clef},
      {72, 75, accentAboveHead},
      {76, 77, flag(false, 4 * kGap)},
      {78, 78, flag(false, 9 * kGap / 2)},
      {79, 79, flag(false, 11 * kGap / 2)},
      {80, 80, flag(false, 7 * kGap / 2)},
      {81, 82, clef},
      {96, 100, onMiddleLine},
      {101, 101, dotInSpace},
      {102, 103, flag(true, 7 * kGap / 2)},
      {104, 104, flag(true, 4 * kGap)},
      {105, 105, flag(true, 9 * kGap / 2)},
      {106, 106, flag(true, 5 * kGap)},
      {107, 108, note},
      {109, 112, besideHead},
      {113, 113, restAt(37)},
      {114, 114, restAt(35)},
      {115, 115, restAt(37)},
      {116, 125, restAt(31)},
      {126, 126, restAt(35)},
      {130, 148, ornament},
      {149, 151, regionSymbol},
      {152, 160, ornament},
      {161, 171, dynamic},
      {180, 180, curlyBrace},
      {182, 183, bracketHook},
      {190, 190, tupletNumber},
      {210, 219, tupletNumber},
      {220, 220, restAt(37)},
      {221, 225, restAt(31)},
      {226, 226, restAt(35)},
  };
}

// Returns a pointer into rows, valid as long as that vector lives unchanged, or null when no row
// covers the symbol. The first matching row wins.
const Placement* PlacementOf(const std::vector<PlacementRow>& rows, SymbolIndex id) {
  for (const auto& row : rows)
    if (id >= row.first && id <= row.last) return &row.place;
  return nullptr;
}

Stave CellStave(int index) {
  const int left = (index % kColumns) * kCellWidth + kGap;
  const int top = (index / kColumns) * kCellHeight;
  return {left, left + 4 * kGap, top + 8 * kGap};
}

// Counts dark pixels (darker than the grey helpers, and not blue, red or green) in a rectangle of
// device pixels.
int InkIn(cairo_surface_t* image, int x0, int y0, int x1, int y1) {
  // Cairo requires a flush before the pixels are read directly, since drawing may still be
  // pending.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  int ink = 0;
  // The box is clipped to the image, and its right and lower edges are left out, so neighbouring
  // cells share no pixel.
  for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
    // The stride counts bytes and may exceed the width times four, so the row is found in bytes
    // before the pointer is read as 32-bit pixels.
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
      const std::uint32_t p = pixel[x];
      // All three colour channels must be below 140. The alpha byte is not looked at, so a wholly
      // transparent pixel of value 0 would count as ink; the image needs a painted light
      // background.
      if (((p >> 16) & 0xff) < 140 && ((p >> 8) & 0xff) < 140 && (p & 0xff) < 140) ++ink;
    }
  }
  return ink;
}

class GlyphSheetTest : public ::testing::TestWithParam<int> {
 protected:
  // Runs once before both zooms. The fonts must be registered before BuildMusicFonts asks for them
  // by name.
  static void SetUpTestSuite() {
    const auto fonts = qv::test::ShippedFonts();
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(fonts).has_value());
  }
};

TEST_P(GlyphSheetTest, EverySymbolDrawsInkAtItsReferencePoint) {
  const int pixelsPerGap = GetParam();
  std::vector<SymbolIndex> symbols;
  for (const auto& row : qv::FontUtils::SymbolNames()) symbols.push_back(row.id);
  // Rounds up, so that a last row only partly filled still gets its space: 101 symbols need 11
  // rows.
  const int rows = (static_cast<int>(symbols.size()) + kColumns - 1) / kColumns;
  // At 12 pixels per gap the sheet is 10 * 1000 * 12 / 100 = 1200 pixels wide and each row 192
  // high.
  const geom::Size<int> pixels{kColumns * kCellWidth * pixelsPerGap / kGap,
                               rows * kCellHeight * pixelsPerGap / kGap};
  auto surface = gdi::Surface::MakeImage(pixels, 96);
  ASSERT_TRUE(surface.has_value());
  gdi::DeviceContext dc(**surface);
  dc.SetMapMode(gdi::MM_ANISOTROPIC);
  // One gap in page units covers pixelsPerGap pixels, so all drawing stays in page units and only
  // this mapping changes with the zoom.
  dc.SetWindowExt({kGap, kGap});
  dc.SetViewportExt({pixelsPerGap, pixelsPerGap});
  dc.SetBkMode(gdi::TRANSPARENT);
  // The placement points are baseline points; with another alignment every symbol would be shifted
  // away from its cross.
  dc.SetTextAlign(gdi::TA_BASELINE);

  qv::MusicFonts fonts;
  win::BuildMusicFonts(fonts, "QVW Symbols", "QV3 Symbols2", kGap, 50);
  ASSERT_TRUE(fonts.Primary());
  ASSERT_TRUE(fonts.Secondary());
  // Sheet::Extent relies on this font being current for symbols that name no font of their own.
  dc.SelectObject(fonts.Primary());

  Sheet sheet(dc, fonts);
  // Kept in a variable for the whole loop, because PlacementOf returns pointers into it.
  const auto placements = Placements();
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const Stave stave = CellStave(static_cast<int>(i));
    sheet.StaveLines(stave);
    sheet.Label(stave, symbols[i]);
    const auto* place = PlacementOf(placements, symbols[i]);
    ASSERT_NE(place, nullptr) << "no placement for symbol " << symbols[i];
    (*place)(sheet, stave, symbols[i]);
  }

  const auto file = qv::test::Pictures() / ("glyphsheet_" + std::to_string(pixelsPerGap) + ".png");
  // The sheet is written before the ink is counted, so the picture is there to look at even when a
  // symbol fails below.
  ASSERT_TRUE((*surface)->WritePng(file).has_value());
  EXPECT_GT(std::filesystem::file_size(file), 0u);

  // The target is borrowed from the Cairo context and must not be destroyed here.
  cairo_surface_t* image = cairo_get_target((*surface)->Cairo());
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    SCOPED_TRACE(symbols[i]);
    const Stave s = CellStave(static_cast<int>(i));
    // The two corners are those of the whole cell: s.left - kGap undoes the margin added by
    // CellStave, and 8 gaps either side of the middle line make up the cell's height.
    const auto lo = dc.LPtoDP({s.left - kGap, s.m - 8 * kGap});
    const auto hi = dc.LPtoDP({s.left - kGap + kCellWidth, s.m + 8 * kGap});
    EXPECT_GT(InkIn(image, lo.x, lo.y, hi.x, hi.y), 0);
  }
}

// The same sheet at two sizes, 1200 and 3000 pixels wide, each written under its own file name.
INSTANTIATE_TEST_SUITE_P(TwoZooms, GlyphSheetTest, ::testing::Values(12, 30));

}  // namespace
