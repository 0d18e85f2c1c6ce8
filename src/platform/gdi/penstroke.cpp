/*
 * Turns pens and raster mixes into Cairo state by looking them up in two small tables. The pen
 * side sets width, caps, joins and dashes, the mix side sets operator and source, and a stroke
 * then uses whatever the context holds at that moment. A mix without a table row is drawn as plain
 * colour.
 */
#include "platform/gdi/penstroke.h"

#include <algorithm>
#include <array>

namespace qv::gdi {

namespace {

constexpr int kMaxDashes = 6;

struct DashRow {
  int style;
  std::array<double, kMaxDashes> pattern;
  int count;
};

constexpr std::array<DashRow, 4> kDashes{{
    {PS_DASH, {18, 6}, 2},
    {PS_DOT, {3, 3}, 2},
    {PS_DASHDOT, {9, 6, 3, 6}, 4},
    {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}, 6},
}};

struct MixRow {
  int rop2;
  cairo_operator_t op;
  bool invertColour;
  bool white;  // the colour is ignored: the screen is inverted
};

constexpr std::array<MixRow, 3> kMixes{{
    {R2_NOTXORPEN, CAIRO_OPERATOR_DIFFERENCE, true, false},
    {R2_XORPEN, CAIRO_OPERATOR_DIFFERENCE, false, false},
    {R2_NOT, CAIRO_OPERATOR_DIFFERENCE, false, true},
}};

}  // namespace

void SetSourceColour(cairo_t* cr, ColorRef colour) {
  cairo_set_source_rgb(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

bool ApplyPen(cairo_t* cr, const LogPen& pen, int deviceWidth) {
  if (pen.style == PS_NULL) return false;
  cairo_set_line_width(cr, deviceWidth);
  if (deviceWidth <= 1) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (const auto& row : kDashes) {
      if (row.style == pen.style) cairo_set_dash(cr, row.pattern.data(), row.count, 0.0);
    }
  } else {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  }
  return true;
}

bool IsDashed(const LogPen& pen, int deviceWidth) {
  return deviceWidth <= 1 && std::ranges::any_of(kDashes, [&pen](const DashRow& row) {
           return row.style == pen.style;
         });
}

// Width 1 at x = 10 is centred on 10.5 and fills 10 to 11; width 2 stays centred on 10 and fills 9
// to 11.
double PixelOffset(int deviceWidth) { return deviceWidth % 2 == 1 ? 0.5 : 0.0; }

void ApplyMix(cairo_t* cr, int rop2, ColorRef colour) {
  for (const auto& row : kMixes) {
    if (row.rop2 != rop2) continue;
    cairo_set_operator(cr, row.op);
    // Black inverted is white, and its difference from a white screen is black, as the pen should
    // look there; the mask keeps out bits above the colour's 24.
    SetSourceColour(cr, row.white          ? Rgb(255, 255, 255)
                        : row.invertColour ? (~colour & 0xffffffu)
                                           : colour);
    return;
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  SetSourceColour(cr, colour);
}

bool IsPlainMix(int rop2) {
  return std::ranges::none_of(kMixes, [rop2](const MixRow& row) { return row.rop2 == rop2; });
}

void StrokePreserve(cairo_t* cr) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  const double scale = matrix.xx;
  const int count = cairo_get_dash_count(cr);
  const bool uniform = matrix.xy == 0.0 && matrix.yx == 0.0 && matrix.yy == scale && scale > 0.0;
  std::array<double, kMaxDashes> dashes{};
  // A pattern longer than the arrays would overrun them in cairo_get_dash, so it is stroked under
  // the matrix as it stands.
  if (!uniform || scale == 1.0 || count > kMaxDashes) {
    cairo_stroke_preserve(cr);
    return;
  }
  const double width = cairo_get_line_width(cr);
  double offset = 0.0;
  cairo_get_dash(cr, dashes.data(), &offset);
  std::array<double, kMaxDashes> scaled{};
  std::ranges::transform(dashes, scaled.begin(), [scale](double length) { return length * scale; });
  // Cairo holds the path in the target's space, so a new matrix does not move it; only width and
  // dashes change meaning. At scale 0.12 a width of 5 becomes 0.6 and a dash of 18 becomes 2.16.
  cairo_identity_matrix(cr);
  cairo_translate(cr, matrix.x0, matrix.y0);
  cairo_set_line_width(cr, width * scale);
  cairo_set_dash(cr, scaled.data(), count, offset * scale);
  cairo_stroke_preserve(cr);
  cairo_set_matrix(cr, &matrix);
  cairo_set_line_width(cr, width);
  cairo_set_dash(cr, dashes.data(), count, offset);
}

}  // namespace qv::gdi
