/*
 * Checks StrokePreserve against cairo's own cairo_stroke_preserve, by pixels and by the state it
 * leaves in the context. One helper draws the same zigzag for both and takes the stroke function
 * as a parameter, so a differing pixel can come only from the stroke. The second test strokes on a
 * context with a translation, a scale and dashes, and then reads them back.
 */
#include "platform/gdi/penstroke.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawingfixture.h"

namespace qv::gdi {
namespace {

using testing::CountDifferent;
using testing::CountNonWhite;
using testing::WhiteImage;

// A zigzag in user units, stroked with the pen under a uniform scale.
void StrokeZigzag(const Surface& surface, const LogPen& pen, int width, double scale,
                  void (*stroke)(cairo_t*)) {
  cairo_t* cr = surface.Cairo();
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
  // the calling test.
  ASSERT_TRUE(ApplyPen(cr, pen, width));
  SetSourceColour(cr, Rgb(0, 0, 0));
  cairo_move_to(cr, 4.5, 4.5);
  cairo_line_to(cr, 30.5, 18.5);
  cairo_line_to(cr, 8.5, 34.5);
  stroke(cr);
  // Both stroke functions keep the path, and cairo_restore does not bring back an earlier one, so
  // it is dropped here.
  cairo_new_path(cr);
  cairo_restore(cr);
}

TEST(PenStrokeTest, AScaledStrokeDrawsTheSamePixelsAsCairosOwn) {
  struct Row {
    const char* name;
    int style;
    int width;
    double scale;
  };
  const Row rows[] = {
      {"thin solid, enlarged", PS_SOLID, 1, 3.0},
      {"dashed, enlarged", PS_DASH, 1, 2.0},
      {"dash-dot, reduced", PS_DASHDOT, 1, 0.5},
      {"wide round, enlarged", PS_SOLID, 5, 2.0},
      {"unscaled", PS_DOT, 1, 1.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const LogPen pen{row.style, row.width, Rgb(0, 0, 0)};
    auto cairoOwn = WhiteImage(120, 120);
    auto folded = WhiteImage(120, 120);
    StrokeZigzag(*cairoOwn, pen, row.width, row.scale, cairo_stroke_preserve);
    StrokeZigzag(*folded, pen, row.width, row.scale, StrokePreserve);
    // Two blank images would also compare equal, so something must have been drawn.
    EXPECT_GT(CountNonWhite(*folded), 0);
    EXPECT_EQ(CountDifferent(*cairoOwn, *folded), 0);
  }
}

TEST(PenStrokeTest, TheStrokeKeepsThePathTransformWidthAndDashes) {
  auto image = WhiteImage(40, 40);
  cairo_t* cr = image->Cairo();
  cairo_translate(cr, 3, 4);
  cairo_scale(cr, 2, 2);
  const std::vector<double> dashes{5, 1};
  cairo_set_dash(cr, dashes.data(), 2, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 10, 1);
  // At this point xx is 2, x0 is 3 and y0 is 4: a scale applied after the translation leaves the
  // offset as it is.
  cairo_matrix_t before;
  cairo_get_matrix(cr, &before);

  StrokePreserve(cr);

  cairo_matrix_t after;
  cairo_get_matrix(cr, &after);
  EXPECT_EQ(after.xx, before.xx);
  EXPECT_EQ(after.x0, before.x0);
  EXPECT_EQ(after.y0, before.y0);
  EXPECT_EQ(cairo_get_line_width(cr), 1.5);
  std::vector<double> kept(2);
  double offset = 0;
  // cairo_get_dash writes as many values as the count says, so the count has to match the
  // two-element vector first.
  ASSERT_EQ(cairo_get_dash_count(cr), 2);
  cairo_get_dash(cr, kept.data(), &offset);
  EXPECT_EQ(kept, dashes);
  EXPECT_EQ(offset, 0.5);
  // A plain cairo_stroke would clear the path and with it the current point.
  EXPECT_TRUE(cairo_has_current_point(cr));
}

}  // namespace
}  // namespace qv::gdi
