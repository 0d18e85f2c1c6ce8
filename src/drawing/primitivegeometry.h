#pragma once
// The points of the music drawing primitives, shared by the device-context and renderer forms
// so that both draw the same shapes. Integer divisions truncate toward zero; "trunc" turns a
// real into an integer toward zero.

#include <array>
#include <optional>
#include <vector>

#include "qvcore/foundation/geometry.h"

namespace qv::graphics {

using GeomPoint = geom::Point<int>;
using GeomRect = geom::Rect<int>;

struct Segment {
  GeomPoint from;
  GeomPoint to;
  bool operator==(const Segment&) const = default;
};

// The quadrilateral of each beam bar; none when the x bounds are equal or the beam line
// (left, top)-(right, bottom) is vertical. Stems are up when the direction is 1.
[[nodiscard]] std::vector<std::array<GeomPoint, 4>> BeamBarPolygons(GeomRect beamLine,
                                                                    int beamCount, int xFrom,
                                                                    int xTo, int stemDirection,
                                                                    int lineGap, int headWidth);

// The stem of one beamed note and its pen width; empty for a vertical beam line.
struct BeamStem {
  Segment line;
  int penWidth = 0;
};
[[nodiscard]] std::optional<BeamStem> BeamStemLine(GeomRect beamLine, GeomPoint note,
                                                   int stemDirection, int lineGap, int headWidth,
                                                   double stemThickness);

// The crescent of a tie or slur: the outer edge from start to end, then the inner edge back.
// With a clip, chord y values are truncated before the amplitude is added and only points
// inside the clip (edges included) are kept. Empty for steps below 1 or a span outside (0, 2].
[[nodiscard]] std::vector<GeomPoint> CurvePolygon(GeomRect chord, int height, int thickness,
                                                  int steps, double span,
                                                  const std::optional<GeomRect>& clip);

// The two clip rectangles that leave a curved tuplet bracket open between the gap edges.
[[nodiscard]] std::array<GeomRect, 2> CurvedBracketClips(GeomRect chord, int gapLeft, int gapRight,
                                                         int margin);

// The four lines of a hooked tuplet bracket; none for a vertical chord.
[[nodiscard]] std::vector<Segment> TupletBracketLines(GeomRect chord, int gapLeft, int hook);

// The dashes of an octave line; none for a non-positive period.
[[nodiscard]] std::vector<Segment> OctaveDashes(GeomPoint start, int length, int period);

// The bar of a bar line: (x - width / 2, y, x + width / 2, y + height).
[[nodiscard]] GeomRect BarLineRect(GeomPoint top, int height, int width);

// trunc(thickness x 50.0 / 10.0): a line-thickness setting in logical units.
[[nodiscard]] int ThicknessToWidth(double thickness);

}  // namespace qv::graphics
