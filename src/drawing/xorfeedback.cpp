/*
 * Draws drag outlines and marker lines that disappear when the same shape is drawn again. The
 * exported functions reduce their arguments to a point list, a shape kind and a pen style, and one
 * helper picks the route: a toggle on the overlay in device units, or direct drawing in logical
 * units.
 */
#include "drawing/xorfeedback.h"

#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "platform/gdi/xoroverlay.h"

namespace qv::graphics::win {

namespace {

void DrawXorShape(gdi::DeviceContext& dc, gdi::XorShape::Kind kind,
                  const std::vector<geom::Point<int>>& points, int penStyle, gdi::ColorRef colour) {
  BaseDeviceContext wrapper(&dc);
  wrapper.SetBkMode(gdi::TRANSPARENT);
  // This mix stores NOT(pen XOR pixel), which undoes itself: pixel 0x0F under pen 0x33 becomes
  // 0xC3, and the second pass gives 0x0F back.
  wrapper.SetROP2(gdi::R2_NOTXORPEN);
  GdiObject pen = MakePen(colour, 0, penStyle);
  if (gdi::XorOverlay* overlay = dc.Overlay()) {
    gdi::XorShape shape{kind, {}, *pen.handle.AsPen(), gdi::LogBrush{gdi::BS_NULL, 0}};
    // The overlay gets device points, so erasing needs the mapping to be the same at both calls.
    for (const auto& p : points) shape.points.push_back(dc.LPtoDP(p));
    if (kind == gdi::XorShape::Kind::Rectangle) {
      if (const auto* brush = dc.GetCurrentObject(gdi::ObjectKind::Brush).AsBrush())
        shape.brush = *brush;
    }
    overlay->Toggle(std::move(shape));
  } else {
    wrapper.SelectPen(pen.handle);
    if (kind == gdi::XorShape::Kind::Rectangle) {
      // A rectangle passes exactly two points, left-top then right-bottom.
      dc.Rectangle({points[0].x, points[0].y, points[1].x, points[1].y});
    } else {
      dc.Polyline(points);
    }
  }
}

}  // namespace

void DrawXorRect(gdi::DeviceContext& dc, geom::Rect<int> rect, gdi::ColorRef colour) {
  DrawXorShape(dc, gdi::XorShape::Kind::Rectangle,
               {{rect.left, rect.top}, {rect.right, rect.bottom}}, gdi::PS_DOT, colour);
}

void DrawXorLine(gdi::DeviceContext& dc, geom::Rect<int> line, gdi::ColorRef colour) {
  DrawXorShape(dc, gdi::XorShape::Kind::Polyline,
               {{line.left, line.top}, {line.right, line.bottom}}, gdi::PS_DOT, colour);
}

void DrawXorMarkerLine(gdi::DeviceContext& dc, geom::Rect<int> line, gdi::ColorRef colour) {
  DrawXorShape(dc, gdi::XorShape::Kind::Polyline,
               {{line.left, line.top}, {line.right, line.bottom}}, gdi::PS_SOLID, colour);
}

void DrawXorPolyline(gdi::DeviceContext& dc, const std::vector<geom::Point<int>>& points,
                     gdi::ColorRef colour) {
  if (points.size() < 2) return;
  DrawXorShape(dc, gdi::XorShape::Kind::Polyline, points, gdi::PS_DOT, colour);
}

}  // namespace qv::graphics::win
