#pragma once
// The record the pointer tools hand to the display list while the mouse is down or moving:
// where the button went down, the last received point, the adjusted point and its location.

#include <utility>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/foundation/geometry.h"

namespace qv {

struct CursorPos {
  CursorPos() = default;
  CursorPos(geom::Point<int> mouseDownPt, geom::Point<int> mousePt, geom::Point<int> pt,
            CursorLocation location)
      : mouseDownPt(mouseDownPt), mousePt(mousePt), pt(pt), location(std::move(location)) {}

  [[nodiscard]] CursorPos WithMouseDownPt(geom::Point<int> point) const {
    CursorPos copy = *this;
    copy.mouseDownPt = point;
    return copy;
  }
  [[nodiscard]] CursorPos WithMousePt(geom::Point<int> point) const {
    CursorPos copy = *this;
    copy.mousePt = point;
    return copy;
  }
  [[nodiscard]] CursorPos WithPt(geom::Point<int> point) const {
    CursorPos copy = *this;
    copy.pt = point;
    return copy;
  }
  [[nodiscard]] CursorPos WithLocation(CursorLocation newLocation) const {
    CursorPos copy = *this;
    copy.location = std::move(newLocation);
    return copy;
  }

  geom::Point<int> mouseDownPt;  // page point where the button went down
  geom::Point<int> mousePt;      // page point of the last mouse event, as received
  geom::Point<int> pt;           // the point the tool works with, after its own adjustment
  CursorLocation location;       // the location that goes with pt
};

}  // namespace qv
