#pragma once
// One shape of the feedback overlay, in device pixels: a rectangle (two corners) or a
// polyline, with the pen and brush it was drawn with.

#include <vector>

#include "platform/gdi/logbrush.h"
#include "platform/gdi/logpen.h"
#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

struct XorShape {
  enum class Kind { Rectangle, Polyline };

  Kind kind = Kind::Polyline;
  std::vector<geom::Point<int>> points;
  LogPen pen;
  LogBrush brush{BS_NULL, 0};

  bool operator==(const XorShape&) const = default;
};

}  // namespace qv::gdi
