#pragma once
// What the sessions that write music share: the numbers of the tool bar's tools, as the
// program's tool buttons carry them, and the palette a menu has just shown, found by the colour
// of its caption bar.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "qvcore/palettes/palettebutton.h"
#include "support/session/screenimage.h"

namespace qv::test {

constexpr int kPointerTool = 1;
constexpr int kNoteTool = 2;
constexpr int kTieTool = 4;
constexpr int kSlurTool = 6;
constexpr int kTupletTool = 8;
constexpr int kBeamTool = 10;
constexpr int kLyricTool = 13;
// RGB(77, 96, 130).
constexpr std::uint32_t kPaletteCaption = 0x4D6082;

// The top of the palette that has come up since `before`, in the grabbed area: its window
// down to the caption bar, found by the bar's colour once the bar is painted in full.
inline std::optional<ScreenRect> ShownPaletteTop(const Image& shown, const Image& before) {
  int left = shown.width;
  int top = shown.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (shown.At(x, y) != kPaletteCaption || before.At(x, y) == kPaletteCaption) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right - left + 1 < kPaletteButtonWidth || bottom - top + 1 != kPaletteCaptionHeight) {
    return std::nullopt;
  }
  const int border = kPaletteBorders / 2;
  return ScreenRect{left - border, top - border, right - left + 1 + kPaletteBorders,
                    kPaletteCaptionHeight + border};
}

}  // namespace qv::test
