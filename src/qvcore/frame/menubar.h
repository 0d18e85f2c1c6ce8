#pragma once
// The main window's menus as data: the "QVW_MENU" bar, the pointer tool's context menu and the
// Debug menu. The bar and the Debug menu are made from the command records (commandrecords.h).
// The window layer builds its menus from these rows and nothing else.
//
//   for (const MenuPopup& popup : MainMenu())
//     for (const MenuItem& item : popup.items) item.IsSeparator() ? ... : ...;

#include <span>
#include <string_view>
#include <vector>

namespace qv {

// One item: a command id and its text ("text\tkeys"); id 0 is a separator.
struct MenuItem {
  int id = 0;
  std::string_view text;

  [[nodiscard]] constexpr bool IsSeparator() const { return id == 0; }
  bool operator==(const MenuItem&) const = default;
};

inline constexpr MenuItem kMenuSeparator{};

struct MenuPopup {
  std::string_view text;
  std::span<const MenuItem> items;
};

// Positions of the popups in the menu bar.
enum class MainMenuPosition : int {
  File = 0,
  Edit = 1,
  View = 2,
  Settings = 3,
  Palette = 4,
  Tools = 5,
  Player = 6,
  Help = 7,
};

// The eight popups of "QVW_MENU" in order, "&File" to "&Help".
[[nodiscard]] std::span<const MenuPopup> MainMenu();
// The Debug popup the frame appends to the bar when the program runs with a debug level.
[[nodiscard]] MenuPopup DebugMenu();
// The pointer tool's menu on the page; "Hide" and "Show" only when the selection allows them.
[[nodiscard]] std::vector<MenuItem> PointerContextMenu(bool withHideAndShow);

// "Player.menuType": 1, the default, gives the frame the full menu bar; there is no other bar, so
// any other value gives a frame without one (its commands stay on the keys and palettes).
inline constexpr std::string_view kMenuTypeKey = "Player.menuType";
inline constexpr int kFullMenuType = 1;
[[nodiscard]] constexpr bool ShowsMenuBar(int menuType) { return menuType == kFullMenuType; }

// The menu-bar text of a command ("" when no popup of the bar holds it).
[[nodiscard]] std::string_view MainMenuText(int id);
// The keys a text names after its tab ("Ctrl+Z"); empty when it names none.
[[nodiscard]] std::string_view MenuTextKeys(std::string_view text);

}  // namespace qv
