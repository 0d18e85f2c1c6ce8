#pragma once
// Polygons that may share one fill: under the winding rule a fill of many outlines paints each
// as the even-odd fill of it alone would, as long as every outline is simple (its edges never
// cross or touch) and all turn the same way.

#include <optional>
#include <span>
#include <vector>

#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

// The outline of the polygon without repeated points and back-and-forth spikes (which enclose
// nothing), turned like Cairo's rectangles (positive area with y growing downward); empty when
// it encloses nothing. No outline for a polygon whose edges cross or touch, or of more points
// than is worth checking.
[[nodiscard]] std::optional<std::vector<geom::Point<int>>> SimpleOutline(
    std::span<const geom::Point<int>> points);

}  // namespace qv::gdi
