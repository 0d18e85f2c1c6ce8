#pragma once
// Drag feedback that a second identical drawing erases. On a context that carries a window's
// overlay the shape is toggled there (and its area invalidated); on any other context it is
// drawn with the inverting mix.

#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qvcore/foundation/geometry.h"

namespace qv::graphics::win {

// Dotted outline; the inside is mixed with the context's brush (the default white brush
// leaves it unchanged).
void DrawXorRect(gdi::DeviceContext& dc, geom::Rect<int> rect, gdi::ColorRef colour);
// Dotted line from (left, top) to (right, bottom).
void DrawXorLine(gdi::DeviceContext& dc, geom::Rect<int> line, gdi::ColorRef colour);
// Solid line: play markers and the play tracker.
void DrawXorMarkerLine(gdi::DeviceContext& dc, geom::Rect<int> line, gdi::ColorRef colour);
// Dotted polyline: beam dragging.
void DrawXorPolyline(gdi::DeviceContext& dc, const std::vector<geom::Point<int>>& points,
                     gdi::ColorRef colour);

}  // namespace qv::graphics::win
