/*
 * Draws the music primitives by asking the geometry functions for points and handing these to a
 * renderer with a pen or colour. Refused shapes come back as an empty list or an empty optional,
 * so most functions need no checks of their own. Nothing is stored between calls, and selecting or
 * restoring drawing state is left to the renderer.
 */
#include "drawing/rendererprimitives.h"

#include <vector>

#include "drawing/primitivegeometry.h"

namespace qv::graphics {

namespace {

// Outline and interior share one colour. The filled flag matters: WindowsCanvas paints a polygon's
// interior only when it is set, and otherwise uses a null brush.
Pen FillPen(Colour colour) {
  Pen pen(colour, 0.0F);
  pen.filled = true;
  pen.fillColour = colour;
  return pen;
}

void DrawSegments(IRenderer& renderer, const std::vector<Segment>& segments, const Pen& pen) {
  for (const auto& segment : segments) renderer.DrawLine(segment.from, segment.to, pen);
}

}  // namespace

void FillBeamPolygon(IRenderer& renderer, geom::Rect<int> beamLine, int beamCount, int xFrom,
                     int xTo, int stemDirection, Colour colour, int lineGap, int headWidth) {
  const Pen pen = FillPen(colour);
  for (const auto& bar :
       BeamBarPolygons(beamLine, beamCount, xFrom, xTo, stemDirection, lineGap, headWidth)) {
    renderer.FillPolygon({bar.begin(), bar.end()}, pen);
  }
}

void DrawBeamStem(IRenderer& renderer, geom::Rect<int> beamLine, geom::Point<int> note,
                  int stemDirection, Colour colour, int lineGap, int headWidth,
                  double stemThickness) {
  const auto stem = BeamStemLine(beamLine, note, stemDirection, lineGap, headWidth, stemThickness);
  // A vertical beam line has no stem, so nothing is drawn.
  if (!stem) return;
  renderer.DrawLine(stem->line.from, stem->line.to,
                    Pen(colour, static_cast<float>(stem->penWidth)));
}

void FillCurve(IRenderer& renderer, Colour colour, geom::Rect<int> chord, int height, int thickness,
               int steps, double span) {
  // The polygon may be empty for a refused span or step count and is passed on regardless;
  // WindowsCanvas ignores fewer than two points.
  renderer.FillPolygon(CurvePolygon(chord, height, thickness, steps, span, std::nullopt),
                       FillPen(colour));
}

void FillClippedCurve(IRenderer& renderer, Colour colour, geom::Rect<int> chord,
                      geom::Rect<int> clip, int height, int thickness, int steps, double span) {
  // The clip drops points from the outline and sets no clip region, so the polygon closes with
  // straight edges between the points that remain.
  renderer.FillPolygon(CurvePolygon(chord, height, thickness, steps, span, clip), FillPen(colour));
}

void DrawCurvedTupletBracket(IRenderer& renderer, Colour colour, geom::Rect<int> chord, int gapLeft,
                             int gapRight, int height, int thickness, int steps, int margin,
                             double span) {
  // Both passes compute the same full curve and keep different points, so the two halves lie on
  // one arc with the gap between them.
  for (const auto& clip : CurvedBracketClips(chord, gapLeft, gapRight, margin)) {
    FillClippedCurve(renderer, colour, chord, clip, height, thickness, steps, span);
  }
}

void DrawTupletBracket(IRenderer& renderer, Colour colour, geom::Rect<int> chord, int gapLeft,
                       int hook, double thickness) {
  // The thickness is a setting and is converted to a pen width here, while DrawOctaveLine takes
  // its pen width ready to use.
  DrawSegments(renderer, TupletBracketLines(chord, gapLeft, hook),
               Pen(colour, static_cast<float>(ThicknessToWidth(thickness))));
}

void DrawOctaveLine(IRenderer& renderer, geom::Point<int> start, int length, int penWidth,
                    Colour colour, int period) {
  DrawSegments(renderer, OctaveDashes(start, length, period),
               Pen(colour, static_cast<float>(penWidth)));
}

void DrawBarLine(IRenderer& renderer, geom::Point<int> top, int height, int width, Colour colour,
                 bool centreLine) {
  renderer.FillRectangle(BarLineRect(top, height, width), colour);
  // The line lies over the rectangle and is drawn after it. At width 1 the rectangle has equal
  // left and right edges, so this line is what gives the bar its extent.
  if (centreLine) renderer.DrawLine(top, {top.x, top.y + height}, Pen(colour, 1.0F));
}

}  // namespace qv::graphics
