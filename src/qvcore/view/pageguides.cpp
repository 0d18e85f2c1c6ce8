/*
 * Computes margin rectangles and guide lines with plain arithmetic, both lines starting from
 * AreaInsideMargins.
 */
#include "qvcore/view/pageguides.h"

#include <algorithm>

namespace qv {

geom::Rect<int> AreaInsideMargins(geom::Size<int> paper, const geom::Rect<int>& margins) {
  // Right and bottom margins are widths, so paper 210 wide with a right margin of 20 ends at 190.
  return {margins.left, margins.top, paper.width - margins.right, paper.height - margins.bottom};
}

geom::Rect<int> HorizontalGuideLine(int y, geom::Size<int> paper, const geom::Rect<int>& margins) {
  const geom::Rect<int> inside = AreaInsideMargins(paper, margins);
  // std::clamp needs its low bound not above its high one; with top 300 and bottom 200 the high
  // bound becomes 300.
  const int clamped = std::clamp(y, inside.top, std::max(inside.top, inside.bottom));
  return {inside.left, clamped, inside.right, clamped};
}

geom::Rect<int> VerticalGuideLine(int x, geom::Size<int> paper, const geom::Rect<int>& margins) {
  const geom::Rect<int> inside = AreaInsideMargins(paper, margins);
  const int clamped = std::clamp(x, inside.left, std::max(inside.left, inside.right));
  return {clamped, inside.top, clamped, inside.bottom};
}

}  // namespace qv
