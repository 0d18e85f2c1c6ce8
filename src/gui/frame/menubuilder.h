#pragma once
// Builds the toolkit's menus from the menu data: the menu bar (with the Debug popup in debug
// mode) and the pointer tool's context menu. Items whose enabler sets a check mark are
// checkable; ids pass through the command-id map.

#include <memory>
#include <span>

#include "qvcore/frame/menubar.h"

class wxMenu;
class wxMenuBar;

namespace qv::gui {

[[nodiscard]] std::unique_ptr<wxMenu> BuildMenu(std::span<const MenuItem> items);
[[nodiscard]] std::unique_ptr<wxMenuBar> BuildMenuBar(bool withDebugMenu);
[[nodiscard]] std::unique_ptr<wxMenu> BuildPointerMenu(bool withHideAndShow);

}  // namespace qv::gui
