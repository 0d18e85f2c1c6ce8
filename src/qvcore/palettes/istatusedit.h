#pragma once
// The status line's text-entry field as the lyric and text tools meet it. A tool announces
// "LyricTool.EditText" = "begin" and the field shows, empty, with the keyboard focus; every
// change of its text reaches the current tool as "StatusEdit.Char" with the whole text; Tab,
// Shift+Tab, Enter and Esc call the tool's EditNext, EditPrevious, AcceptEdit and CancelEdit
// and empty the field, and the focus stays in it; "end" hides it. Window thread only.

#include <optional>
#include <string>

namespace qv {

enum class StatusEditKey { Tab, ShiftTab, Enter, Escape };

class IStatusEdit {
 public:
  virtual ~IStatusEdit() = default;

  // What "begin" and "end" do.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  [[nodiscard]] virtual bool IsShown() const = 0;
  [[nodiscard]] virtual std::string GetText() const = 0;
  // The field's whole new text, as typing or pasting leaves it; published to the tool.
  virtual void TypeText(const std::string& text) = 0;
  // One of the four keys; the tool's operation runs and the field is emptied.
  virtual void PressKey(StatusEditKey key) = 0;
};

// The key of a frame command: MarkerRight Tab, MarkerLeft Shift+Tab, EnterKey Enter,
// EscapeKey Esc.
[[nodiscard]] std::optional<StatusEditKey> StatusEditKeyOfCommand(int command);

}  // namespace qv
