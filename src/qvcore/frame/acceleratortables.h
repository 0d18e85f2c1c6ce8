#pragma once
// The main window's keys as data: accelerator table 133 (the status line's edit control has
// the focus) and table 1000 (the normal table: 133 plus the note-entry keys).

#include <cstdint>
#include <span>
#include <string>

namespace qv {

// A key: printable keys are their upper-case character ('A', '1', '.', ' '); the others are
// named here, above the character range.
enum class Key : std::int32_t {
  Space = ' ',
  Backspace = 0x100,
  Tab,
  Enter,
  Escape,
  PageUp,
  PageDown,
  End,
  Home,
  Left,
  Up,
  Right,
  Down,
  Insert,
  Delete,
  F1,
  F5,
};

enum KeyModifier : std::uint8_t { kNoModifier = 0, kCtrl = 1, kShift = 2 };

struct KeyStroke {
  Key key = Key::Space;
  std::uint8_t modifiers = kNoModifier;

  bool operator==(const KeyStroke&) const = default;
};

struct Accelerator {
  KeyStroke stroke;
  int command = 0;
};

[[nodiscard]] constexpr Key CharKey(char c) { return static_cast<Key>(c); }

inline constexpr int kEditFieldAccelerators = 133;
inline constexpr int kMainAccelerators = 1000;

// Table 133 or 1000; empty for any other number.
[[nodiscard]] std::span<const Accelerator> AcceleratorTable(int number);
// The key as menu texts name it: "Ctrl+Z", "Shift+F5", "PgUp", "Del", "F1", "Space".
[[nodiscard]] std::string KeyText(const KeyStroke& stroke);
// The first key of a command in table 1000 as menu texts name it; "" when no key runs it.
[[nodiscard]] std::string CommandKeyText(int command);

}  // namespace qv
