#include "support/session/framebuttons.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "qvcore/frame/framelayout.h"
#include "qvcore/palettes/iconbuttons.h"

namespace qv::test {

namespace {

// The palette window's one-pixel border around its client area.
constexpr int kPaletteBorder = kPaletteBorders / 2;

}  // namespace

ScreenPoint ToolButtonCentre(const ScreenRect& page, int toolId) {
  const auto buttons = IconButtons();
  const auto button = std::ranges::find(buttons, toolId, &ToolButton::toolId);
  if (button == buttons.end())
    throw std::invalid_argument("no tool bar button for tool " + std::to_string(toolId));
  // The page window fills the work window, whose top left is known in the frame's client area.
  const frame::ChildRects rects = frame::LayoutChildren(page.width, page.height + 200, {});
  const int clientX = page.x - rects.work.left;
  const int clientY = page.y - rects.work.top;
  return {clientX + rects.toolBar->left + ToolButtonX(*button) + kToolButtonWidth / 2,
          clientY + rects.toolBar->top + button->row + kToolButtonHeight / 2};
}

ScreenPoint PaletteButtonCentre(const ScreenRect& palette, const PaletteButton& button) {
  const auto rect = ButtonRect(button);
  return {palette.x + kPaletteBorder + (rect.left + rect.right) / 2,
          palette.y + kPaletteBorder + (rect.top + rect.bottom) / 2};
}

}  // namespace qv::test
