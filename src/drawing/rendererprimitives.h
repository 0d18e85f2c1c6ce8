/*
 * Declares stateless drawing functions that take logical coordinates and leave the renderer's
 * ownership with the caller.
 */
#pragma once
// The renderer forms of the music drawing primitives: the same arguments and the same points
// as the device-context forms, drawn through a renderer with renderer colours.

#include <string_view>

#include "qvcore/services/irenderer.h"

namespace qv::graphics {

// The sign of the bar offsets follows stemDirection: 1 stacks bars toward larger y, any other
// value toward smaller y.
void FillBeamPolygon(IRenderer& renderer, geom::Rect<int> beamLine, int beamCount, int xFrom,
                     int xTo, int stemDirection, Colour colour, int lineGap, int headWidth);
void DrawBeamStem(IRenderer& renderer, geom::Rect<int> beamLine, geom::Point<int> note,
                  int stemDirection, Colour colour, int lineGap, int headWidth,
                  double stemThickness);
void FillCurve(IRenderer& renderer, Colour colour, geom::Rect<int> chord, int height, int thickness,
               int steps, double span);
// The clip must be ordered left to right and top to bottom, or no point passes its test.
void FillClippedCurve(IRenderer& renderer, Colour colour, geom::Rect<int> chord,
                      geom::Rect<int> clip, int height, int thickness, int steps, double span);
void DrawCurvedTupletBracket(IRenderer& renderer, Colour colour, geom::Rect<int> chord, int gapLeft,
                             int gapRight, int height, int thickness, int steps, int margin,
                             double span);
// Only the left gap edge is given; the right one is mirrored from the chord's other end.
void DrawTupletBracket(IRenderer& renderer, Colour colour, geom::Rect<int> chord, int gapLeft,
                       int hook, double thickness);
// A trailing dash that would pass the length is left out, so the line may end short of it.
void DrawOctaveLine(IRenderer& renderer, geom::Point<int> start, int length, int penWidth,
                    Colour colour, int period);
void DrawBarLine(IRenderer& renderer, geom::Point<int> top, int height, int width, Colour colour,
                 bool centreLine);

}  // namespace qv::graphics
