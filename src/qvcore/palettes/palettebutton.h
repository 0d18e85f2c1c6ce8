#pragma once
// One bit button of a palette as data: its command id, its place in the palette's grid and
// the bitmaps of its three states, with the grid arithmetic every button palette shares.

#include <cstdint>

#include "qvcore/foundation/geometry.h"

namespace qv {

inline constexpr int kPaletteCaptionHeight = 18;
inline constexpr int kPaletteButtonWidth = 36;
inline constexpr int kPaletteButtonHeight = 26;
// The palette's border, left and right (and top and bottom) together.
inline constexpr int kPaletteBorders = 2;

// The bit button's states: released, pressed and the second pressed look.
inline constexpr int kButtonReleased = 0;
inline constexpr int kButtonPressed = 1;
inline constexpr int kButtonAlternate = 2;

struct PaletteButton {
  int commandId = 0;
  double column = 0;  // fractional only for the centred multi-bar-rest button
  double row = 0;     // fractional in the note palette's accent column
  std::uint16_t bitmapId = 0;
  std::uint16_t pressedBitmapId = 0;    // 0: the normal bitmap
  std::uint16_t alternateBitmapId = 0;  // 0: the normal bitmap
};

// The button's rectangle in the palette's client coordinates: 36 by 26 at
// (36 c, 18 + 26 r), whole pixels taken from the products.
[[nodiscard]] geom::Rect<int> ButtonRect(const PaletteButton& button);
// The window size of a palette of C columns and R rows of buttons.
[[nodiscard]] geom::Size<int> GridPaletteSize(int columns, int rows);
// The bitmap a button shows in a state: the pressed or alternate one where it has one.
[[nodiscard]] std::uint16_t BitmapForState(const PaletteButton& button, int state);

}  // namespace qv
