/*
 * Keeps a list of feedback shapes and paints them over a finished page. Toggle and Clear change
 * the list and pass the touched device areas to the callback; neither draws. The shapes reach the
 * surface when Paint is called, in the order they were added.
 */
#include "platform/gdi/xoroverlay.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"

namespace qv::gdi {

namespace {

// A margin for the pen's width and the pixel it ends on.
geom::Rect<int> AreaOf(const XorShape& shape) {
  if (shape.points.empty()) return {};
  geom::Rect<int> area{shape.points.front().x, shape.points.front().y, shape.points.front().x,
                       shape.points.front().y};
  for (const auto& p : shape.points) {
    area.left = std::min(area.left, p.x);
    area.top = std::min(area.top, p.y);
    area.right = std::max(area.right, p.x);
    area.bottom = std::max(area.bottom, p.y);
  }
  // A pen width of 0 counts as 1. A line from (10,10) to (20,10) with a pen of width 1 has margin
  // 2, so the area is 8,8 to 23,13 with right and bottom exclusive.
  const int margin = std::max(shape.pen.width, 1) + 1;
  return {area.left - margin, area.top - margin, area.right + margin + 1, area.bottom + margin + 1};
}

}  // namespace

XorOverlay::XorOverlay(Invalidate invalidate) : invalidate_(std::move(invalidate)) {}

geom::Rect<int> XorOverlay::Toggle(XorShape shape) {
  // Taken first, because the shape may be moved into the list below.
  const geom::Rect<int> area = AreaOf(shape);
  if (auto found = std::ranges::find(shapes_, shape); found != shapes_.end()) {
    shapes_.erase(found);
  } else {
    shapes_.push_back(std::move(shape));
  }
  if (invalidate_) invalidate_(area);
  return area;
}

void XorOverlay::Clear() {
  for (const auto& shape : shapes_) {
    if (invalidate_) invalidate_(AreaOf(shape));
  }
  shapes_.clear();
}

void XorOverlay::Paint(Surface& surface) const {
  DeviceContext dc(surface);
  // The mix is NOT (pen XOR screen): a black pen inverts what lies under it and a white one leaves
  // it.
  dc.SetROP2(R2_NOTXORPEN);
  dc.SetBkMode(TRANSPARENT);
  for (const auto& shape : shapes_) {
    dc.SelectObject(GdiHandle::MakePen(shape.pen));
    dc.SelectObject(GdiHandle::MakeBrush(shape.brush));
    if (shape.kind == XorShape::Kind::Rectangle && shape.points.size() == 2) {
      dc.Rectangle({shape.points[0].x, shape.points[0].y, shape.points[1].x, shape.points[1].y});
    } else {
      dc.Polyline(shape.points);
    }
  }
}

}  // namespace qv::gdi
