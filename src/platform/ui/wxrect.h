#pragma once
// Our rectangles (edges, the right and bottom ones outside) as the toolkit's (origin and size).

#include <wx/gdicmn.h>

#include "qvcore/foundation/geometry.h"

namespace qv::ui {

[[nodiscard]] inline wxRect ToWxRect(const geom::Rect<int>& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace qv::ui
