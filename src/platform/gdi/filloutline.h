#pragma once
// Polygons that may share one fill: under the winding rule a fill of many outlines paints each
// as the even-odd fill of it alone would, as long as every outline is simple (its edges never
// cross or touch) and all turn the same way.

#include <optional>
#include <span>

#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

// Which way a simple outline turns: like Cairo's rectangles (positive area with y growing
// downward), the other way, or neither when it encloses nothing.
enum class OutlineTurn { Forward, Backward, None };

// How the polygon turns, repeated points and back-and-forth spikes (which enclose nothing) left
// out; nothing for a polygon whose edges cross or touch, or of more points than is worth
// checking.
[[nodiscard]] std::optional<OutlineTurn> SimpleOutlineTurn(
    std::span<const geom::Point<int>> points);

}  // namespace qv::gdi
