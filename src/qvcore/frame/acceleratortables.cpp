/*
 * Derives the two accelerator tables from the command records and answers lookups in them by table
 * number or by command. Both tables are built together on the first lookup and never change
 * afterwards, so the spans handed out stay valid while the program runs.
 */
#include "qvcore/frame/acceleratortables.h"

#include <array>
#include <string_view>
#include <vector>

#include "qvcore/frame/commandrecords.h"

namespace qv {
namespace {

// Table 133 holds the keys of every command but the note-entry keys; table 1000 holds them
// too, then the note-entry keys, each in the order of the command list.
std::vector<Accelerator> KeysOfCommands(bool noteEntry) {
  std::vector<Accelerator> table;
  for (const CommandRecord& record : kCommandRecords) {
    for (const CommandKey& key : record.keys.All()) {
      if (key.noteEntryOnly == noteEntry) table.push_back({key.stroke, record.row.id});
    }
  }
  return table;
}

struct BuiltTables {
  // Must stay declared before main: members are initialised in declaration order, and main starts
  // as a copy of this table.
  std::vector<Accelerator> editField = KeysOfCommands(false);
  std::vector<Accelerator> main = JoinedWithNoteEntryKeys(editField);

  static std::vector<Accelerator> JoinedWithNoteEntryKeys(std::vector<Accelerator> table) {
    const std::vector<Accelerator> noteEntry = KeysOfCommands(true);
    table.insert(table.end(), noteEntry.begin(), noteEntry.end());
    return table;
  }
};

const BuiltTables& Tables() {
  static const BuiltTables tables;
  return tables;
}

struct KeyName {
  Key key;
  std::string_view name;
};

constexpr std::array kKeyNames{
    KeyName{Key::Space, "Space"},   KeyName{Key::Backspace, "Backspace"},
    KeyName{Key::Tab, "Tab"},       KeyName{Key::Enter, "Enter"},
    KeyName{Key::Escape, "Esc"},    KeyName{Key::PageUp, "PgUp"},
    KeyName{Key::PageDown, "PgDn"}, KeyName{Key::End, "End"},
    KeyName{Key::Home, "Home"},     KeyName{Key::Left, "Left"},
    KeyName{Key::Up, "Up"},         KeyName{Key::Right, "Right"},
    KeyName{Key::Down, "Down"},     KeyName{Key::Insert, "Insert"},
    KeyName{Key::Delete, "Del"},    KeyName{Key::F1, "F1"},
    KeyName{Key::F5, "F5"},
};

}  // namespace

std::span<const Accelerator> AcceleratorTable(int number) {
  if (number == kEditFieldAccelerators) return Tables().editField;
  if (number == kMainAccelerators) return Tables().main;
  return {};
}

std::string KeyText(const KeyStroke& stroke) {
  std::string text;
  if (stroke.modifiers & kCtrl) text += "Ctrl+";
  if (stroke.modifiers & kShift) text += "Shift+";
  for (const KeyName& named : kKeyNames) {
    if (named.key == stroke.key) return text + std::string(named.name);
  }
  // Any other key is taken as its character code, so 'Z' with kCtrl gives "Ctrl+Z". A key above
  // the character range needs a row in kKeyNames, or the cast would cut its value down to an
  // unrelated character.
  text += static_cast<char>(stroke.key);
  return text;
}

std::string CommandKeyText(int command) {
  // The note-entry keys stand last in this table, so a command that has both sorts of key shows
  // its ordinary one.
  for (const Accelerator& accelerator : Tables().main) {
    if (accelerator.command == command) return KeyText(accelerator.stroke);
  }
  return {};
}

}  // namespace qv
