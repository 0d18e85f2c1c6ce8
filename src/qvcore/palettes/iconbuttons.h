#pragma once
// The tool bar's twenty buttons as data, in four groups: file commands, the editing tools,
// zoom, and ruler divisions and note spacing. A button either selects a tool (with an inverted
// variant for the beam, tie, slur and tuplet families) or posts a menu command.

#include <array>
#include <cstdint>
#include <span>

namespace qv {

struct ToolButton {
  int commandId = 0;
  double column = 0;  // in units of 36 pixels
  int row = 0;        // top y
  std::uint16_t bitmapId = 0;
  std::uint16_t pressedBitmapId = 0;    // 0: none
  std::uint16_t alternateBitmapId = 0;  // 0: none
  int toolId = 0;                       // 0: the button posts postedCommand
  int alternateToolId = 0;              // 0: no inverted variant
  int postedCommand = 0;
  int tooltipText = 0;  // string-table number
};

inline constexpr int kToolButtonWidth = 36;
inline constexpr int kToolButtonHeight = 26;
inline constexpr int kToolBarHeight = 28;

[[nodiscard]] std::span<const ToolButton> IconButtons();
// The button's left edge in pixels.
[[nodiscard]] int ToolButtonX(const ToolButton& button);

}  // namespace qv
