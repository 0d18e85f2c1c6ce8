/*
 * Draws beams, curves, brackets, bar lines and handles from shapes that the geometry functions
 * compute. Where a shape can come back empty, the drawing stops before any pen is made. Otherwise
 * a DrawingTools object selects the pen and, for filled shapes, the brush, and its destructor
 * restores the context and releases them, so it must live until the last drawing call.
 */
#include "drawing/gdiprimitives.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "drawing/primitivegeometry.h"

namespace qv::graphics::win {

namespace {

// A pen (and brush) made, selected for one drawing and released afterwards.
class DrawingTools {
 public:
  DrawingTools(gdi::DeviceContext& dc, GdiObject pen, std::optional<GdiObject> brush = std::nullopt)
      : pen_{std::move(pen)}, wrapper_(&dc) {
    if (brush) brush_.emplace(Released{std::move(*brush)});
    wrapper_.SelectPen(pen_.object.handle);
    if (brush_) wrapper_.SelectBrush(brush_->object.handle);
  }
  // Members go in reverse order: the wrapper puts the old objects back before ours are
  // released.
  ~DrawingTools() = default;
  DrawingTools(const DrawingTools&) = delete;
  DrawingTools& operator=(const DrawingTools&) = delete;

 private:
  struct Released {
    GdiObject object;
    ~Released() { ReleaseGdiObject(object); }
  };

  Released pen_;
  std::optional<Released> brush_;
  BaseDeviceContext wrapper_;
};

// GDI's Polygon outlines with the pen and fills with the brush. Both get the same colour, and the
// pen's width 0 means one pixel, so no separate border shows.
void FillPolygonWithColour(gdi::DeviceContext& dc, gdi::ColorRef colour,
                           const std::vector<geom::Point<int>>& points) {
  if (points.empty()) return;
  DrawingTools tools(dc, MakePen(colour, 0, gdi::PS_SOLID), MakeSolidBrush(colour));
  dc.Polygon(points);
}

// Each segment begins with its own MoveTo, so separate dashes are not joined up.
void DrawSegments(gdi::DeviceContext& dc, const std::vector<Segment>& segments) {
  for (const auto& segment : segments) {
    dc.MoveTo(segment.from);
    dc.LineTo(segment.to);
  }
}

}  // namespace

void FillBeamPolygon(gdi::DeviceContext& dc, geom::Rect<int> beamLine, int beamCount, int xFrom,
                     int xTo, int stemDirection, gdi::ColorRef colour, int lineGap, int headWidth) {
  const auto bars =
      BeamBarPolygons(beamLine, beamCount, xFrom, xTo, stemDirection, lineGap, headWidth);
  if (bars.empty()) return;
  DrawingTools tools(dc, MakePen(colour, 0, gdi::PS_SOLID), MakeSolidBrush(colour));
  for (const auto& bar : bars) dc.Polygon(bar);
}

void DrawBeamStem(gdi::DeviceContext& dc, geom::Rect<int> beamLine, geom::Point<int> note,
                  int stemDirection, gdi::ColorRef colour, int lineGap, int headWidth,
                  double stemThickness) {
  const auto stem = BeamStemLine(beamLine, note, stemDirection, lineGap, headWidth, stemThickness);
  if (!stem) return;
  // A black or white stem with a pen width of 1 gets a stock pen, which is selected like any other
  // but not deleted afterwards.
  DrawingTools tools(dc, MakePen(colour, stem->penWidth, gdi::PS_SOLID));
  DrawSegments(dc, {stem->line});
}

void FillCurve(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord, int height,
               int thickness, int steps, double span) {
  FillPolygonWithColour(dc, colour,
                        CurvePolygon(chord, height, thickness, steps, span, std::nullopt));
}

void FillClippedCurve(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord,
                      geom::Rect<int> clip, int height, int thickness, int steps, double span) {
  FillPolygonWithColour(dc, colour, CurvePolygon(chord, height, thickness, steps, span, clip));
}

void DrawCurvedTupletBracket(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord,
                             int gapLeft, int gapRight, int height, int thickness, int steps,
                             int margin, double span) {
  // Each pass uses the same chord, height and span and changes only the clip, so the pieces lie on
  // one curve.
  for (const auto& clip : CurvedBracketClips(chord, gapLeft, gapRight, margin)) {
    FillClippedCurve(dc, colour, chord, clip, height, thickness, steps, span);
  }
}

void DrawTupletBracket(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord,
                       int gapLeft, int hook, double thickness) {
  const auto lines = TupletBracketLines(chord, gapLeft, hook);
  if (lines.empty()) return;
  DrawingTools tools(dc, MakePen(colour, ThicknessToWidth(thickness), gdi::PS_SOLID));
  DrawSegments(dc, lines);
}

void DrawOctaveLine(gdi::DeviceContext& dc, geom::Point<int> start, int length, int penWidth,
                    gdi::ColorRef colour, int period) {
  const auto dashes = OctaveDashes(start, length, period);
  if (dashes.empty()) return;
  DrawingTools tools(dc, MakePen(colour, penWidth, gdi::PS_SOLID));
  DrawSegments(dc, dashes);
}

void DrawBarLine(gdi::DeviceContext& dc, geom::Point<int> top, int height, int width,
                 gdi::ColorRef colour, bool centreLine) {
  DrawingTools tools(dc, MakePen(colour, 0, gdi::PS_SOLID), MakeSolidBrush(colour));
  dc.Rectangle(BarLineRect(top, height, width));
  // The line uses the pen still selected by tools: with top (100, 50) and height 40 it goes from
  // (100, 50) towards (100, 90).
  if (centreLine) DrawSegments(dc, {{top, {top.x, top.y + height}}});
}

gdi::ColorRef LightenedColour(gdi::ColorRef colour) {
  // The step is cut to a whole number: 0 becomes 204, 128 becomes 229 (101.6 cut to 101) and 255
  // stays, so no channel passes 255.
  auto lighten = [](int c) { return c + static_cast<int>(std::trunc((255 - c) * 0.8)); };
  return gdi::Rgb(lighten(gdi::RedOf(colour)), lighten(gdi::GreenOf(colour)),
                  lighten(gdi::BlueOf(colour)));
}

void DrawHandleRect(gdi::DeviceContext& dc, geom::Point<int> centre, gdi::ColorRef colour) {
  if (GetOutputDeviceType(dc) == OutputDeviceType::Printer) return;
  // Two device units are converted to logical ones, so the handle keeps its size on the device
  // when the mapping scale changes. With half 2 and centre (10, 10) the rectangle is (8, 8) to
  // (12, 12).
  const int half = DPtoLPLength(dc, 2);
  DrawingTools tools(dc, MakePen(LightenedColour(colour), 0, gdi::PS_SOLID),
                     MakeSolidBrush(colour));
  dc.Rectangle({centre.x - half, centre.y - half, centre.x + half, centre.y + half});
}

void DrawCentredText(gdi::DeviceContext& dc, std::string_view text, geom::Point<int> point,
                     int size) {
  // Integer division cuts the advance: size 12 gives 72 / 5 = 14. Three characters are then 42
  // wide and start 21 left of point.x.
  const int advance = (6 * size) / 5;
  int x = point.x - (static_cast<int>(text.size()) * advance) / 2;
  // Both the width and this loop count bytes, so text must hold one-byte characters, such as
  // digits.
  for (const char c : text) {
    TextOutChar(dc, {x, point.y}, c);
    x += advance;
  }
}

}  // namespace qv::graphics::win
