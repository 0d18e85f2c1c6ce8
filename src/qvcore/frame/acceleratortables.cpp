#include "qvcore/frame/acceleratortables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "qvcore/foundation/commandids.h"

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
    Ctrl('A', cmd::SelectAll),
    Ctrl('W', cmd::WriteMetaFile),
    Ctrl('B', cmd::CopyPage),
    Ctrl('L', cmd::Play),
    Ctrl('R', cmd::Record),
    Ctrl('T', cmd::StepRecord),
    Ctrl('U', cmd::Pause),
    Ctrl('F', cmd::MidiFilters),
    Plain(Key::Left, cmd::CursorLeft),
    Plain(Key::Right, cmd::CursorRight),
    Plain(Key::Up, cmd::CursorUp),
    Plain(Key::Down, cmd::CursorDown),
    Plain(Key::PageUp, cmd::PageUp),
    Plain(Key::PageDown, cmd::PageDown),
    Ctrl('G', cmd::Goto),
    With(Key::Home, kCtrl, cmd::GotoStart),
    With(Key::End, kCtrl, cmd::GotoEnd),
    Ctrl('D', cmd::ToggleTriplets),
    Plain(Key::F5, cmd::Redraw),
    With(Key::F5, kShift, cmd::Refresh),
    With(Key::F5, kCtrl | kShift, cmd::Refresh),
    Plain(Key::F1, cmd::ViewHelp),
    Ctrl('Z', cmd::Undo),
    Ctrl('X', cmd::Cut),
    With(Key::Delete, kShift, cmd::Cut),
    Ctrl('H', cmd::Cut),
    Ctrl('C', cmd::Copy),
    With(Key::Insert, kCtrl, cmd::Copy),
    Ctrl('V', cmd::Paste),
    With(Key::Insert, kShift, cmd::Paste),
    Plain(Key::Delete, cmd::Clear),
    Ctrl('Y', cmd::Redo),
    Ctrl('N', cmd::FileNew),
    Ctrl('O', cmd::FileOpen),
    Ctrl('S', cmd::FileSave),
    Ctrl('P', cmd::Print),
    Plain(Key::Tab, cmd::MarkerRight),
    With(Key::Tab, kShift, cmd::MarkerLeft),
    Plain(Key::Enter, cmd::EnterKey),
    Plain(Key::Escape, cmd::EscapeKey),
};

constexpr std::array kNoteEntryKeys{
    Plain('N', cmd::CycleNoteType),
    Plain('X', cmd::ToggleShowHandles),
    Plain('I', cmd::ToggleDivisionsMatchNote),
    Plain('P', cmd::TogglePlayNoteWhenDragging),
    Plain('L', cmd::ToggleSnap),
    Plain('.', cmd::CycleDot),
    Plain('A', cmd::ToggleSharpOrFlat),
    Plain('E', cmd::CycleAccent),
    Plain('F', cmd::ToggleOrientation),
    Plain('H', cmd::CycleHeadType),
    Plain('1', cmd::NoteTypeBreve),
    Plain('B', cmd::NoteTypeBreve),
    Plain('2', cmd::NoteTypeMinim),
    Plain('M', cmd::NoteTypeMinim),
    Plain('3', cmd::NoteTypeCrotchet),
    Plain('C', cmd::NoteTypeCrotchet),
    Plain('4', cmd::NoteTypeQuaver),
    Plain('Q', cmd::NoteTypeQuaver),
    Plain('5', cmd::NoteTypeSemiQuaver),
    Plain('S', cmd::NoteTypeSemiQuaver),
    Plain('R', cmd::CycleNoteTypeOnR),
    Plain('O', cmd::NextOrnament),
    Plain(Key::Space, cmd::ClickAtMarker),
    With(CharKey('I'), kCtrl | kShift, cmd::ReloadConfiguration),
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
