/*
 * Computes where palette buttons lie, how large their window is and which bitmap a state shows.
 */
#include "qvcore/palettes/palettebutton.h"

namespace qv {

geom::Rect<int> ButtonRect(const PaletteButton& button) {
  // Fractions are cut to whole pixels after multiplying: column 1.5 and row 0.5 give left 54 and
  // top 31.
  const int left = static_cast<int>(kPaletteButtonWidth * button.column);
  const int top = kPaletteCaptionHeight + static_cast<int>(kPaletteButtonHeight * button.row);
  return {left, top, left + kPaletteButtonWidth, top + kPaletteButtonHeight};
}

geom::Size<int> GridPaletteSize(int columns, int rows) {
  // Three columns and two rows give 110 by 72.
  return {kPaletteButtonWidth * columns + kPaletteBorders,
          kPaletteCaptionHeight + kPaletteButtonHeight * rows + kPaletteBorders};
}

std::uint16_t BitmapForState(const PaletteButton& button, int state) {
  if (state == kButtonPressed && button.pressedBitmapId != 0) return button.pressedBitmapId;
  if (state == kButtonAlternate && button.alternateBitmapId != 0) return button.alternateBitmapId;
  return button.bitmapId;
}

}  // namespace qv
