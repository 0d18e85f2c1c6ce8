/*
 * Turns the accelerator data of a numbered table into toolkit entries, translating modifiers, key
 * and command id of each in turn.
 */
#include "gui/frame/acceleratorbuilder.h"

#include <wx/accel.h>

#include <array>
#include <vector>

#include "gui/frame/commandidmap.h"
#include "qvcore/frame/acceleratortables.h"

namespace qv::gui {
namespace {

struct KeyCode {
  Key key;
  int code;
};

constexpr std::array kKeyCodes{
    KeyCode{Key::Space, WXK_SPACE},
    KeyCode{Key::Backspace, WXK_BACK},
    KeyCode{Key::Tab, WXK_TAB},
    KeyCode{Key::Enter, WXK_RETURN},
    KeyCode{Key::Escape, WXK_ESCAPE},
    KeyCode{Key::PageUp, WXK_PAGEUP},
    KeyCode{Key::PageDown, WXK_PAGEDOWN},
    KeyCode{Key::End, WXK_END},
    KeyCode{Key::Home, WXK_HOME},
    KeyCode{Key::Left, WXK_LEFT},
    KeyCode{Key::Up, WXK_UP},
    KeyCode{Key::Right, WXK_RIGHT},
    KeyCode{Key::Down, WXK_DOWN},
    KeyCode{Key::Insert, WXK_INSERT},
    KeyCode{Key::Delete, WXK_DELETE},
    KeyCode{Key::F1, WXK_F1},
    KeyCode{Key::F5, WXK_F5},
};

// A special key absent from kKeyCodes falls through to its own enum value, so a new one needs an
// entry there.
int CodeOf(Key key) {
  for (const KeyCode& entry : kKeyCodes) {
    if (entry.key == key) return entry.code;
  }
  return static_cast<int>(key);  // a printable key is its character
}

// The flags add up: kCtrl with kShift gives wxACCEL_CTRL | wxACCEL_SHIFT, and other bits are
// ignored.
int FlagsOf(std::uint8_t modifiers) {
  int flags = wxACCEL_NORMAL;
  if (modifiers & kCtrl) flags |= wxACCEL_CTRL;
  if (modifiers & kShift) flags |= wxACCEL_SHIFT;
  return flags;
}

constexpr KeyStroke kCtrlH{CharKey('H'), kCtrl};

}  // namespace

wxAcceleratorTable BuildAcceleratorTable(int number) {
  std::vector<wxAcceleratorEntry> entries;
  for (const Accelerator& accelerator : AcceleratorTable(number)) {
    const int id = ToWxId(accelerator.command);
    entries.emplace_back(FlagsOf(accelerator.stroke.modifiers), CodeOf(accelerator.stroke.key), id);
    // The extra entry reuses the id of the Ctrl+H entry, so Backspace follows whatever command
    // that stroke has in the main table.
    if (number == kMainAccelerators && accelerator.stroke == kCtrlH) {
      entries.emplace_back(wxACCEL_NORMAL, WXK_BACK, id);
    }
  }
  // The toolkit table takes its own copy of the entries, so the local vector may go.
  return {static_cast<int>(entries.size()), entries.data()};
}

}  // namespace qv::gui
