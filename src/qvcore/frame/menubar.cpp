/*
 * Builds the menu popups from the command records on first use and then hands out the same ones. A
 * title names a place, and the records of that place become its items in table order, so
 * reordering the records reorders the menu. The pointer context menu is separate: a constant list,
 * copied on each request, whose labels carry no mnemonics or keys.
 */
#include "qvcore/frame/menubar.h"

#include <array>
#include <deque>
#include <string>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/commandrecords.h"

namespace qv {
namespace {

constexpr MenuItem kSep = kMenuSeparator;

struct PopupTitle {
  MenuPlace place;
  std::string_view text;
};

constexpr std::array kBarTitles{
    PopupTitle{MenuPlace::File, "&File"},       PopupTitle{MenuPlace::Edit, "&Edit"},
    PopupTitle{MenuPlace::View, "&View"},       PopupTitle{MenuPlace::Settings, "&Settings"},
    PopupTitle{MenuPlace::Palette, "&Palette"}, PopupTitle{MenuPlace::Tools, "&Tools"},
    PopupTitle{MenuPlace::Player, "P&layer"},   PopupTitle{MenuPlace::Help, "&Help"},
};

// Kept out of kBarTitles, so neither MainMenu nor the search in MainMenuText includes it.
constexpr PopupTitle kDebugTitle{MenuPlace::Debug, "&Debug"};

// The item's text: its label, and after a tab the first key unless that key is silent.
std::string ItemText(const CommandRecord& record) {
  std::string text(record.label);
  const auto keys = record.keys.All();
  // Only the first key is looked at: when it is silent, no later key is shown in its place.
  if (!keys.empty() && !keys.front().silent) text += "\t" + KeyText(keys.front().stroke);
  return text;
}

// The popups made from the command records once; the items' texts live as long as the program.
class BuiltMenus {
 public:
  BuiltMenus() {
    for (std::size_t i = 0; i < kBarTitles.size(); ++i) {
      // The item list is completed before the popup is formed from it, and it is not changed
      // afterwards.
      barItems_[i] = ItemsOf(kBarTitles[i].place);
      bar_[i] = {kBarTitles[i].text, barItems_[i]};
    }
    debugItems_ = ItemsOf(kDebugTitle.place);
  }

  [[nodiscard]] std::span<const MenuPopup> Bar() const { return bar_; }
  [[nodiscard]] MenuPopup Debug() const { return {kDebugTitle.text, debugItems_}; }

 private:
  std::vector<MenuItem> ItemsOf(MenuPlace place) {
    std::vector<MenuItem> items;
    for (const CommandRecord& record : kCommandRecords) {
      if (record.menu != place) continue;
      if (record.IsSeparator()) {
        items.push_back(kSep);
        continue;
      }
      // The item's text is a view of the string just stored in texts_, not of the temporary that
      // ItemText returned.
      items.push_back({record.row.id, texts_.emplace_back(ItemText(record))});
    }
    return items;
  }

  // A deque keeps its elements in place when it grows at the end. A vector would move the strings,
  // and the views of short ones, stored inside the string object, would dangle.
  std::deque<std::string> texts_;
  std::array<std::vector<MenuItem>, kBarTitles.size()> barItems_;
  std::array<MenuPopup, kBarTitles.size()> bar_;
  std::vector<MenuItem> debugItems_;
};

// Returned by reference: the items of a copy would still view the texts of the original.
const BuiltMenus& Menus() {
  static const BuiltMenus menus;
  return menus;
}

constexpr std::array kPointerMenu{
    MenuItem{cmd::Cut, "Cut"},
    MenuItem{cmd::Copy, "Copy"},
    MenuItem{cmd::Paste, "Paste"},
    MenuItem{cmd::PasteSpecial, "Paste Special"},
    MenuItem{cmd::Clear, "Clear"},
    kSep,
    MenuItem{cmd::SelectAll, "Select All"},
    MenuItem{cmd::Select, "Select..."},
    MenuItem{cmd::DeselectAll, "Deselect All"},
    kSep,
    MenuItem{cmd::EditSelected, "Edit Selected"},
    kSep,
    MenuItem{cmd::BeamSelected, "Beam"},
    MenuItem{cmd::TieSelected, "Tie"},
    MenuItem{cmd::SlurSelected, "Slur"},
    MenuItem{cmd::TupletiseSelected, "Tuplet"},
    kSep,
    MenuItem{cmd::Quantise, "Quantise"},
    MenuItem{cmd::Transpose, "Transpose"},
    MenuItem{cmd::Shift, "Shift"},
    MenuItem{cmd::Compress, "Compress/Expand"},
    MenuItem{cmd::AutoLayout, "Auto Layout"},
    kSep,
    MenuItem{cmd::PlaySelection, "Play Selected"},
};

// The leading separator divides this group from "Play Selected" when it is appended.
constexpr std::array kHideAndShow{kSep, MenuItem{cmd::HideSelected, "Hide"},
                                  MenuItem{cmd::ShowSelected, "Show"}};

}  // namespace

std::span<const MenuPopup> MainMenu() { return Menus().Bar(); }

MenuPopup DebugMenu() { return Menus().Debug(); }

std::vector<MenuItem> PointerContextMenu(bool withHideAndShow) {
  std::vector<MenuItem> items(kPointerMenu.begin(), kPointerMenu.end());
  if (withHideAndShow) items.insert(items.end(), kHideAndShow.begin(), kHideAndShow.end());
  return items;
}

std::string_view MainMenuText(int id) {
  // Id 0 is answered before the search, so an item with that id is never matched.
  if (id == 0) return {};
  for (const MenuPopup& popup : MainMenu()) {
    for (const MenuItem& item : popup.items) {
      if (item.id == id) return item.text;
    }
  }
  return {};
}

// For "Copy\tCtrl+C" the tab is at 4 and the result is "Ctrl+C"; without a tab it is empty. The
// result views the caller's text and must not outlive it.
std::string_view MenuTextKeys(std::string_view text) {
  const auto tab = text.find('\t');
  return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

}  // namespace qv
