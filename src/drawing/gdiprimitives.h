#pragma once
// The music drawing primitives on a device context: beams, beam stems, tie and slur curves,
// tuplet brackets, octave dashes, bar lines, selection handles and centred digits. Each makes
// its pen and brush, selects them through a wrapper, draws, and leaves the context as it was.
// Colours are GDI colour words (0x00BBGGRR).

#include <string_view>

#include "platform/gdi/devicecontext.h"
#include "qvcore/foundation/geometry.h"

namespace qv::graphics::win {

void FillBeamPolygon(gdi::DeviceContext& dc, geom::Rect<int> beamLine, int beamCount, int xFrom,
                     int xTo, int stemDirection, gdi::ColorRef colour, int lineGap, int headWidth);
void DrawBeamStem(gdi::DeviceContext& dc, geom::Rect<int> beamLine, geom::Point<int> note,
                  int stemDirection, gdi::ColorRef colour, int lineGap, int headWidth,
                  double stemThickness);
void FillCurve(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord, int height,
               int thickness, int steps, double span);
void FillClippedCurve(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord,
                      geom::Rect<int> clip, int height, int thickness, int steps, double span);
void DrawCurvedTupletBracket(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord,
                             int gapLeft, int gapRight, int height, int thickness, int steps,
                             int margin, double span);
void DrawTupletBracket(gdi::DeviceContext& dc, gdi::ColorRef colour, geom::Rect<int> chord,
                       int gapLeft, int hook, double thickness);
void DrawOctaveLine(gdi::DeviceContext& dc, geom::Point<int> start, int length, int penWidth,
                    gdi::ColorRef colour, int period);
void DrawBarLine(gdi::DeviceContext& dc, geom::Point<int> top, int height, int width,
                 gdi::ColorRef colour, bool centreLine);
// Nothing on a printer. The outline is the colour moved 80% toward white.
void DrawHandleRect(gdi::DeviceContext& dc, geom::Point<int> centre, gdi::ColorRef colour);
// Each character on its own at an advance of (6 x size) / 5, the run centred on the point.
void DrawCentredText(gdi::DeviceContext& dc, std::string_view text, geom::Point<int> point,
                     int size);

// The handle outline colour: each of red, green and blue moved 80% toward 255.
[[nodiscard]] gdi::ColorRef LightenedColour(gdi::ColorRef colour);

}  // namespace qv::graphics::win
