#pragma once
// The status line's six buttons as data: the four mode buttons at the left end and the two
// page buttons, which move with the page controls on a resize, with the mode topic that
// presses each mode button. A click posts the button's command to the frame.

#include <cstdint>
#include <span>
#include <utility>

#include "qvcore/foundation/commandids.h"

namespace qv {

struct StatusButton {
  int id = 0;
  int x = 0;  // at construction; the page buttons move on resize
  std::uint16_t bitmapId = 0;
  std::uint16_t pressedBitmapId = 0;  // 0: none
  int tooltipText = 0;                // string-table number
  int postedCommand = 0;
};

inline constexpr int kPlayNoteButton = 3084;
inline constexpr int kSnapButton = 3085;
inline constexpr int kDivisionsMatchNoteButton = 3090;
inline constexpr int kShowHandlesButton = 3089;
inline constexpr int kPreviousPageButton = 3074;
inline constexpr int kNextPageButton = 3075;
// Posted by a click on the page-number box.
inline constexpr int kGotoPageCommand = cmd::Goto;

// In creation order.
[[nodiscard]] std::span<const StatusButton> StatusButtons();
// Each "Context.*" mode topic with the id of the button it presses ("true") or releases.
[[nodiscard]] std::span<const std::pair<const char*, int>> StatusModeTopics();

}  // namespace qv
