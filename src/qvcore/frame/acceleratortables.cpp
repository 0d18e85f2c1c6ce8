#include "qvcore/frame/acceleratortables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace qv {
namespace {

constexpr Accelerator Ctrl(char c, int command) { return {{CharKey(c), kCtrl}, command}; }
constexpr Accelerator Plain(Key key, int command) { return {{key, kNoModifier}, command}; }
constexpr Accelerator Plain(char c, int command) { return {{CharKey(c), kNoModifier}, command}; }
constexpr Accelerator With(Key key, std::uint8_t modifiers, int command) {
  return {{key, modifiers}, command};
}

// Ctrl+letter rows are the control characters 1 to 26 of the letter.
constexpr std::array kTable133{
    Ctrl('A', 210),
    Ctrl('W', 217),
    Ctrl('B', 218),
    Ctrl('L', 322),
    Ctrl('R', 323),
    Ctrl('T', 324),
    Ctrl('U', 326),
    Ctrl('F', 345),
    Plain(Key::Left, 523),
    Plain(Key::Right, 524),
    Plain(Key::Up, 525),
    Plain(Key::Down, 526),
    Plain(Key::PageUp, 527),
    Plain(Key::PageDown, 528),
    Ctrl('G', 540),
    With(Key::Home, kCtrl, 541),
    With(Key::End, kCtrl, 542),
    Ctrl('D', 543),
    Plain(Key::F5, 661),
    With(Key::F5, kShift, 662),
    With(Key::F5, kCtrl | kShift, 662),
    Plain(Key::F1, 914),
    Ctrl('Z', 24321),
    Ctrl('X', 24322),
    With(Key::Delete, kShift, 24322),
    Ctrl('H', 24322),
    Ctrl('C', 24323),
    With(Key::Insert, kCtrl, 24323),
    Ctrl('V', 24324),
    With(Key::Insert, kShift, 24324),
    Plain(Key::Delete, 24326),
    Ctrl('Y', 24329),
    Ctrl('N', 24331),
    Ctrl('O', 24332),
    Ctrl('S', 24333),
    Ctrl('P', 24337),
    Plain(Key::Tab, 32795),
    With(Key::Tab, kShift, 32796),
    Plain(Key::Enter, 32797),
    Plain(Key::Escape, 32798),
};

constexpr std::array kNoteEntryKeys{
    Plain('N', 2312),  Plain('X', 32773),        Plain('I', 32774),
    Plain('P', 32775), Plain('L', 32776),        Plain('.', 32777),
    Plain('A', 32778), Plain('E', 32779),        Plain('F', 32780),
    Plain('H', 32781), Plain('1', 32782),        Plain('B', 32782),
    Plain('2', 32784), Plain('M', 32784),        Plain('3', 32786),
    Plain('C', 32786), Plain('4', 32788),        Plain('Q', 32788),
    Plain('5', 32790), Plain('S', 32790),        Plain('R', 32792),
    Plain('O', 32793), Plain(Key::Space, 32794), With(CharKey('I'), kCtrl | kShift, 32804),
};

template <std::size_t N, std::size_t M>
constexpr std::array<Accelerator, N + M> Join(const std::array<Accelerator, N>& first,
                                              const std::array<Accelerator, M>& second) {
  std::array<Accelerator, N + M> joined{};
  std::copy(first.begin(), first.end(), joined.begin());
  std::copy(second.begin(), second.end(), joined.begin() + N);
  return joined;
}

constexpr auto kTable1000 = Join(kTable133, kNoteEntryKeys);

static_assert(kTable133.size() == 40);
static_assert(kNoteEntryKeys.size() == 24);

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
  if (number == kEditFieldAccelerators) return kTable133;
  if (number == kMainAccelerators) return kTable1000;
  return {};
}

std::string KeyText(const KeyStroke& stroke) {
  std::string text;
  if (stroke.modifiers & kCtrl) text += "Ctrl+";
  if (stroke.modifiers & kShift) text += "Shift+";
  for (const KeyName& named : kKeyNames) {
    if (named.key == stroke.key) return text + std::string(named.name);
  }
  text += static_cast<char>(stroke.key);
  return text;
}

}  // namespace qv
