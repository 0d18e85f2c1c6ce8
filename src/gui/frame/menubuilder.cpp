/*
 * Turns the menu data into wx menus, row by row. The menu bar and the pointer menu both go through
 * BuildMenu, so separators, ids and check marks come out alike in each.
 */
#include "gui/frame/menubuilder.h"

#include <wx/menu.h>

#include "gui/frame/commandidmap.h"
#include "qvcore/frame/commandtable.h"

namespace qv::gui {

std::unique_ptr<wxMenu> BuildMenu(std::span<const MenuItem> items) {
  auto menu = std::make_unique<wxMenu>();
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->AppendSeparator();
      continue;
    }
    // The length goes with the pointer, so the text need not end in a null.
    menu->Append(ToWxId(item.id), wxString::FromUTF8(item.text.data(), item.text.size()),
                 wxEmptyString, ShowsCheckMark(item.id) ? wxITEM_CHECK : wxITEM_NORMAL);
  }
  return menu;
}

std::unique_ptr<wxMenuBar> BuildMenuBar(bool withDebugMenu) {
  auto bar = std::make_unique<wxMenuBar>();
  const auto append = [&bar](const MenuPopup& popup) {
    // The bar takes ownership of an appended menu, hence the release.
    bar->Append(BuildMenu(popup.items).release(),
                wxString::FromUTF8(popup.text.data(), popup.text.size()));
  };
  for (const MenuPopup& popup : MainMenu()) append(popup);
  if (withDebugMenu) append(DebugMenu());
  return bar;
}

std::unique_ptr<wxMenu> BuildPointerMenu(bool withHideAndShow) {
  return BuildMenu(PointerContextMenu(withHideAndShow));
}

}  // namespace qv::gui
