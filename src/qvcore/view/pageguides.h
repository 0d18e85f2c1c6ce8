#pragma once
// The page's margin geometry as the page window draws it: the area inside the margins, and
// the guide lines shown while an object is dragged, which run between the margins and are
// clamped into them. Page units; margins as the page size gives them (left, top, right and
// bottom widths).

#include "qvcore/foundation/geometry.h"

namespace qv {

// From the top left margin corner to the bottom right one.
[[nodiscard]] geom::Rect<int> AreaInsideMargins(geom::Size<int> paper,
                                                const geom::Rect<int>& margins);

// A horizontal line at y from the left margin to the right one, y clamped between the top
// margin and the bottom one; a vertical line at x likewise. Margins that overlap hold the line
// at the top (left) margin.
[[nodiscard]] geom::Rect<int> HorizontalGuideLine(int y, geom::Size<int> paper,
                                                  const geom::Rect<int>& margins);
[[nodiscard]] geom::Rect<int> VerticalGuideLine(int x, geom::Size<int> paper,
                                                const geom::Rect<int>& margins);

}  // namespace qv
