#pragma once
// The "draw it again to erase" feedback of a window. Cairo has no raster XOR and a GTK window
// cannot be drawn on outside its paint, so each feedback drawing toggles a shape here: a shape
// not present is added, the same shape again is removed. The window paints its page first and
// this overlay over it; every toggle reports the device area to invalidate.

#include <functional>
#include <vector>

#include "platform/gdi/xorshape.h"
#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

class Surface;

class XorOverlay {
 public:
  using Invalidate = std::function<void(const geom::Rect<int>& deviceArea)>;

  explicit XorOverlay(Invalidate invalidate = {});

  // Adds or removes the shape; returns the device area that changed (right and bottom
  // exclusive) after passing it to the invalidate callback.
  geom::Rect<int> Toggle(XorShape shape);
  [[nodiscard]] const std::vector<XorShape>& Shapes() const { return shapes_; }
  void Clear();

  // Draws the shapes over what the surface shows, inverting it as the pen's mix would.
  void Paint(Surface& surface) const;

 private:
  Invalidate invalidate_;
  std::vector<XorShape> shapes_;
};

}  // namespace qv::gdi
