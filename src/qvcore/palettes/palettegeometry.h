#pragma once
// The arithmetic of a palette window that needs no window: where a dragged palette goes,
// which border of a list palette the mouse is on, and where a resized list palette puts its
// children.

#include <vector>

#include "qvcore/foundation/geometry.h"

namespace qv {

// The new top-left corner of a dragged palette, in the work window's client coordinates:
// the cursor kept inside the work window (its top no higher than the click's offset), minus
// the click's offset in the palette and the border.
[[nodiscard]] geom::Point<int> DraggedPaletteOrigin(geom::Point<int> cursor,
                                                    const geom::Rect<int>& workArea,
                                                    geom::Point<int> clickPoint, int border);

enum class PaletteBorder { None, Left, Right, Bottom, BottomLeft, BottomRight };

// The border of a list palette under the point (both in screen coordinates); no top border,
// the caption stays a drag area.
[[nodiscard]] PaletteBorder HitBorder(const geom::Rect<int>& window, geom::Point<int> point);

// Where a resized list palette puts its list and buttons, for a client size.
struct ListPaletteChildren {
  geom::Rect<int> list;
  std::vector<geom::Rect<int>> bitButtons;   // the stave palette's seven, left to right
  std::vector<geom::Rect<int>> textButtons;  // stave: Edit, Delete; track: New, Merge, Edit, Delete
};
[[nodiscard]] ListPaletteChildren GuitarTabOrSymbolChildren(geom::Size<int> client);
[[nodiscard]] ListPaletteChildren StaveChildren(geom::Size<int> client);
[[nodiscard]] ListPaletteChildren TrackChildren(geom::Size<int> client);

}  // namespace qv
