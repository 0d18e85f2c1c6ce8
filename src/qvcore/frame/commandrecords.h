#pragma once
// The main window's commands as records, one per row of qvcore/foundation/commandlist.def: the
// id, the handler's name, group, enabler and route, the menu item's place and label, and the
// keys. The command table, the menus and the accelerator tables are made from these records.
//
//   for (const CommandRecord& record : kCommandRecords)
//     if (record.menu == MenuPlace::Edit) ...;  // the Edit menu in order, separators included

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/commandtable.h"

namespace qv {

// The popup of the menu bar, or the Debug menu, that shows a command; None for no item.
enum class MenuPlace : std::uint8_t {
  None,
  File,
  Edit,
  View,
  Settings,
  Palette,
  Tools,
  Player,
  Help,
  Debug
};

// One key of a command: in tables 133 and 1000, or in 1000 alone (the note-entry keys). The menu
// text names a command's first key unless that key is silent.
struct CommandKey {
  KeyStroke stroke;
  bool noteEntryOnly = false;
  bool silent = false;
};

inline constexpr std::size_t kMaxCommandKeys = 3;

struct CommandKeys {
  std::array<CommandKey, kMaxCommandKeys> keys{};
  std::size_t count = 0;

  [[nodiscard]] constexpr std::span<const CommandKey> All() const { return {keys.data(), count}; }
};

// A command's table row, menu item and keys, or with id 0 a separator of its menu.
struct CommandRecord {
  CommandRow row;
  MenuPlace menu = MenuPlace::None;
  std::string_view label;
  CommandKeys keys;

  [[nodiscard]] constexpr bool IsSeparator() const { return row.id == 0; }
};

namespace commandlist {

constexpr CommandKey Ctrl(char c) { return {{CharKey(c), kCtrl}}; }
constexpr CommandKey Plain(Key key) { return {{key, kNoModifier}}; }
constexpr CommandKey With(Key key, std::uint8_t modifiers) { return {{key, modifiers}}; }
constexpr CommandKey Note(char c) { return {{CharKey(c), kNoModifier}, true}; }
constexpr CommandKey Note(Key key) { return {{key, kNoModifier}, true}; }
constexpr CommandKey NoteWith(Key key, std::uint8_t modifiers) { return {{key, modifiers}, true}; }

constexpr CommandKey Silent(CommandKey key) {
  key.silent = true;
  return key;
}

template <typename... Each>
constexpr CommandKeys Keys(Each... keys) {
  static_assert(sizeof...(Each) <= kMaxCommandKeys);
  return {{keys...}, sizeof...(Each)};
}

inline constexpr std::array kRecords{
#define QV_COMMAND(name, id, handler, group, enabler, route, menu, label, keys)         \
  CommandRecord{{id, handler, HandlerGroup::group, EnablerKind::enabler, Route::route}, \
                MenuPlace::menu,                                                        \
                label,                                                                  \
                keys},
#define QV_SEPARATOR(popup) CommandRecord{{}, MenuPlace::popup, {}, {}},
#include "qvcore/foundation/commandlist.def"
#undef QV_COMMAND
#undef QV_SEPARATOR
};

}  // namespace commandlist

inline constexpr std::span<const CommandRecord> kCommandRecords = commandlist::kRecords;

}  // namespace qv
