/*
 * Computes the shapes of beams, stems, ties, slurs, brackets, octave lines and bar lines as plain
 * integer points, without touching any drawing surface. Work is done in doubles where a slope or
 * arc is involved and truncated toward zero at the end, so the order of truncation is part of the
 * result. Inputs that would divide by zero or never finish are turned away first with an empty
 * result. The functions hold no state, and equal arguments give equal points.
 */
#include "drawing/primitivegeometry.h"

#include <algorithm>
#include <cmath>

namespace qv::graphics {

namespace {

int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

bool Inside(const GeomRect& clip, GeomPoint p) {
  return clip.left <= p.x && p.x <= clip.right && clip.top <= p.y && p.y <= clip.bottom;
}

}  // namespace

// A setting of 1.5 gives 7.5 and so a width of 7; settings below 0.2 give 0.
int ThicknessToWidth(double thickness) { return Trunc(thickness * 50.0 / 10.0); }

std::vector<std::array<GeomPoint, 4>> BeamBarPolygons(GeomRect beamLine, int beamCount, int xFrom,
                                                      int xTo, int stemDirection, int lineGap,
                                                      int headWidth) {
  std::vector<std::array<GeomPoint, 4>> bars;
  if (xFrom == xTo || beamLine.left == beamLine.right) return bars;
  const bool up = stemDirection == 1;
  // The beam line and the x bounds move by the same half head width, so the heights read from the
  // line do not change. Halving before negating keeps both directions symmetrical.
  const int shift = up ? headWidth / 2 : -(headWidth / 2);
  beamLine.left += shift;
  beamLine.right += shift;
  xFrom += shift;
  xTo += shift;
  // With a line gap of 40 a bar is 20 thick and the next starts 30 further on, leaving a gap of
  // 10. For stems down both values are negated, so the bars stack toward smaller y.
  int thickness = lineGap / 2;
  int step = (3 * lineGap) / 4;
  if (!up) {
    thickness = -thickness;
    step = -step;
  }
  // Interpolates along the beam line, and extrapolates for an x beyond its ends. The vertical line
  // was refused above because the divisor here would be 0.
  auto yAt = [&beamLine](int x) {
    return beamLine.top + Trunc(static_cast<double>(beamLine.bottom - beamLine.top) *
                                (x - beamLine.left) / (beamLine.right - beamLine.left));
  };
  const int yFrom = yAt(xFrom);
  const int yTo = yAt(xTo);
  for (int k = 0; k < beamCount; ++k) {
    const int dy = k * step;
    // The corners run round the outline; swapping the last two would make the sides cross.
    bars.push_back({GeomPoint{xFrom, yFrom + dy}, GeomPoint{xTo, yTo + dy},
                    GeomPoint{xTo, yTo + thickness + dy},
                    GeomPoint{xFrom, yFrom + thickness + dy}});
  }
  return bars;
}

std::optional<BeamStem> BeamStemLine(GeomRect beamLine, GeomPoint note, int stemDirection,
                                     int lineGap, int headWidth, double stemThickness) {
  if (beamLine.left == beamLine.right) return std::nullopt;
  const bool up = stemDirection == 1;
  const int width = ThicknessToWidth(stemThickness);
  // Keeps the pen within the head's edge: a head of 50 and a pen of 5 give an offset of 22 from
  // the note's x.
  const int h = (headWidth - width) / 2;
  const int xShift = up ? h : -h;
  note.x += xShift;
  note.y += up ? lineGap / -10 : lineGap / 10;
  const int x1 = beamLine.left + xShift;
  const int d = up ? width / 2 : -(width / 2);
  // This is the fraction of the beam's length at which the stem meets it; the head shift cancels
  // out. For a beam from (0, 100) to (200, 140), a note at x 102 and a pen of 5 with the stem up,
  // d is 2, the fraction is 0.5 and y is 120 + 2 = 122.
  const double slope = static_cast<double>(note.x - x1 - d) / (beamLine.right - beamLine.left);
  const int y = Trunc(beamLine.top + slope * (beamLine.bottom - beamLine.top)) + d;
  return BeamStem{{{note.x, y}, note}, width};
}

std::vector<GeomPoint> CurvePolygon(GeomRect chord, int height, int thickness, int steps,
                                    double span, const std::optional<GeomRect>& clip) {
  std::vector<GeomPoint> points;
  // A span above 2 would take the root of a negative number, and a span of 0 would divide by 0.
  // The negated test also refuses NaN.
  if (steps < 1 || !(span > 0.0 && span <= 2.0)) return points;
  const int half = thickness / 2;
  // The outer edge lies further from the chord whichever way the curve bends: height 40 and
  // thickness 10 give 45 and 35, height -40 gives -45 and -35.
  const int outer = height > 0 ? height + half : height - half;
  const int inner = height > 0 ? height - half : height + half;
  std::vector<double> profile(static_cast<std::size_t>(steps) + 1);
  double u0 = 0.0;
  for (int i = 0; i <= steps; ++i) {
    // t crosses a slice of the unit circle from span / 2 to -span / 2. The arc height is rescaled
    // to be 0 at the ends and 1 at the middle, so both edges meet in points at the chord's ends.
    const double t = span * 0.5 - i * span / steps;
    const double u = std::sqrt(1.0 - t * t);
    if (i == 0) u0 = u;
    profile[static_cast<std::size_t>(i)] = i == 0 ? 0.0 : (u - u0) / (1.0 - u0);
  }
  const double dx = chord.right - chord.left;
  const double dy = chord.bottom - chord.top;
  auto keep = [&points, &clip](GeomPoint p) {
    if (!clip || Inside(*clip, p)) points.push_back(p);
  };
  for (int i = 0; i <= steps; ++i) {
    const double p = profile[static_cast<std::size_t>(i)];
    const int x = Trunc(chord.left + dx * i / steps);
    const double chordY = chord.top + dy * i / steps;
    // The truncation order can move a point by one: a chord y of 10.6 plus 0.6 gives 10 with a
    // clip and 11 without.
    keep({x, clip ? Trunc(Trunc(chordY) + outer * p) : Trunc(chordY + outer * p)});
  }
  // Walks back from the right end to close the outline. The profile is symmetrical, so the same
  // index serves from either side; this edge truncates the chord y first with or without a clip.
  for (int i = 0; i <= steps; ++i) {
    const double p = profile[static_cast<std::size_t>(i)];
    const int x = Trunc(chord.right - dx * i / steps);
    const int chordY = Trunc(chord.bottom - dy * i / steps);
    keep({x, Trunc(chordY + inner * p)});
  }
  return points;
}

// The clips reach 10 margins above and below the chord, and a curve bulging beyond that loses its
// points there. A margin of 5 allows 50 units.
std::array<GeomRect, 2> CurvedBracketClips(GeomRect chord, int gapLeft, int gapRight, int margin) {
  const int top = std::min(chord.top, chord.bottom) - 10 * margin;
  const int bottom = std::max(chord.top, chord.bottom) + 10 * margin;
  return {GeomRect{chord.left, top, gapLeft, bottom}, GeomRect{gapRight, top, chord.right, bottom}};
}

std::vector<Segment> TupletBracketLines(GeomRect chord, int gapLeft, int hook) {
  if (chord.left == chord.right) return {};
  const int dx = gapLeft - chord.left;
  // The arms follow the chord's slope. For a chord from (0, 100) to (200, 120), gapLeft 50 and
  // hook 10, dy is 5, so the left arm ends at (50, 115) and the right arm, mirrored, at (150,
  // 125).
  const int dy =
      Trunc((chord.bottom - chord.top) * (static_cast<double>(dx) / (chord.right - chord.left)));
  const GeomPoint leftEnd{chord.left, chord.top};
  const GeomPoint leftHook{chord.left, chord.top + hook};
  const GeomPoint rightEnd{chord.right, chord.bottom};
  const GeomPoint rightHook{chord.right, chord.bottom + hook};
  return {{leftEnd, leftHook},
          {leftHook, {chord.left + dx, chord.top + hook + dy}},
          {rightEnd, rightHook},
          {rightHook, {chord.right - dx, chord.bottom + hook - dy}}};
}

std::vector<Segment> OctaveDashes(GeomPoint start, int length, int period) {
  std::vector<Segment> dashes;
  if (period <= 0) return dashes;
  const int dash = Trunc(2.0 * period / 3.0);
  // Only whole dashes are produced. A period of 30 and a length of 100 give dashes of 20 at
  // offsets 0, 30 and 60; one at 90 would end at 110. A period of 0 would never advance.
  for (int x = start.x; x + dash <= start.x + length; x += period) {
    dashes.push_back({{x, start.y}, {x + dash, start.y}});
  }
  return dashes;
}

// Halving truncates, so a width of 5 spans x - 2 to x + 2 and a width of 1 has equal left and
// right edges.
GeomRect BarLineRect(GeomPoint top, int height, int width) {
  return {top.x - width / 2, top.y, top.x + width / 2, top.y + height};
}

}  // namespace qv::graphics
