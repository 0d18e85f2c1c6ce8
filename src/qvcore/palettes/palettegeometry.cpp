/*
 * Computes palette positions and child rectangles from plain numbers, without keeping state.
 * Dragging clamps the cursor first and then converts it to an origin, border hits are tested
 * corner first, and the list layouts stack button rows upward from the client's bottom edge.
 */
#include "qvcore/palettes/palettegeometry.h"

#include <algorithm>

namespace qv {
namespace {

// Both ends count: with left at 100, x from 100 to 102 hits the left border.
constexpr int kBorderGrip = 2;
constexpr int kListTop = 18;
constexpr int kRowHeight = 26;
constexpr int kStaveButtonCount = 7;

geom::Rect<int> At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

}  // namespace

// The max calls keep clamp's lower bound from exceeding its upper one when the area is smaller
// than the offset. With area 0,0 to 800,600, click 10,5, border 2 and cursor -20,3, the cursor
// becomes 0,5 and the origin -12,-2.
geom::Point<int> DraggedPaletteOrigin(geom::Point<int> cursor, const geom::Rect<int>& workArea,
                                      geom::Point<int> clickPoint, int border) {
  const int x = std::clamp(cursor.x, workArea.left, std::max(workArea.left, workArea.right));
  const int top = workArea.top + clickPoint.y;
  const int y = std::clamp(cursor.y, top, std::max(top, workArea.bottom));
  return {x - clickPoint.x - border, y - clickPoint.y - border};
}

PaletteBorder HitBorder(const geom::Rect<int>& window, geom::Point<int> point) {
  const bool tall = window.top <= point.y && point.y <= window.bottom;
  const bool wide = window.left <= point.x && point.x <= window.right;
  const bool left = tall && point.x >= window.left && point.x <= window.left + kBorderGrip;
  const bool right = tall && point.x >= window.right - kBorderGrip && point.x <= window.right;
  const bool bottom = wide && point.y >= window.bottom - kBorderGrip && point.y <= window.bottom;
  // A corner point also satisfies both edge tests, so corners must be tested before the single
  // edges.
  if (left && bottom) return PaletteBorder::BottomLeft;
  if (right && bottom) return PaletteBorder::BottomRight;
  if (left) return PaletteBorder::Left;
  if (right) return PaletteBorder::Right;
  if (bottom) return PaletteBorder::Bottom;
  return PaletteBorder::None;
}

ListPaletteChildren GuitarTabOrSymbolChildren(geom::Size<int> client) {
  return {At(2, kListTop, client.width - 4, client.height - 20), {}, {}};
}

ListPaletteChildren StaveChildren(geom::Size<int> client) {
  const int w = client.width;
  const int h = client.height;
  // The 72 is the list top 18, two rows of 26 and a margin of 2, so the list ends at h - 54, where
  // the bit buttons begin.
  ListPaletteChildren children{At(2, kListTop, w - 4, h - 72), {}, {}};
  // Integer division leaves spare pixels on the right: width 254 gives seven buttons of 35 and 5
  // pixels over.
  const int buttonWidth = (w - 4) / kStaveButtonCount;
  for (int i = 0; i < kStaveButtonCount; ++i) {
    children.bitButtons.push_back(At(2 + i * buttonWidth, h - 54, buttonWidth, kRowHeight));
  }
  const int half = (w - 4) / 2;
  children.textButtons = {At(2, h - 28, half - 2, kRowHeight), At(half, h - 28, half, kRowHeight)};
  return children;
}

ListPaletteChildren TrackChildren(geom::Size<int> client) {
  const int w = client.width;
  const int h = client.height;
  const int e = (w - 4) / 2;
  return {At(2, kListTop, w - 4, h - 72),
          {},
          {At(2, h - 54, e - 2, kRowHeight), At(e, h - 54, e, kRowHeight),
           At(2, h - 28, e - 2, kRowHeight), At(e, h - 28, e, kRowHeight)}};
}

}  // namespace qv
