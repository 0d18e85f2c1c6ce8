/*
 * Turns the key and text events of a text control into calls on the StatusEdit that SetContext
 * makes. Keys arrive through the char hook, or as frame commands through TakeCommand, and both
 * ways end in Press; changed text arrives through OnText. Press and OnText both go through the
 * runner, so keys and text do nothing until SetContext has stored it and made the edit.
 */
#include "gui/palettes/statuseditfield.h"

#include "qvcore/palettes/statusedit.h"

namespace qv::gui {

StatusEditField::StatusEditField(wxWindow* parent)
    : wxTextCtrl(parent, kId, "Default Text", wxPoint(119, -1), wxSize(100, 24),
                 wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB) {
  SetMaxLength(kTextLimit);
  Bind(wxEVT_CHAR_HOOK, &StatusEditField::OnCharHook, this);
  Bind(wxEVT_TEXT, &StatusEditField::OnText, this);
}

StatusEditField::~StatusEditField() = default;

void StatusEditField::SetContext(IQVContext* context, INotifier* notifier,
                                 std::function<void(bool)> show,
                                 std::function<void(int)> useAccelerators, UserActionRunner run) {
  run_ = std::move(run);
  edit_ = std::make_unique<StatusEdit>(context, notifier);
  // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so text set by the StatusEdit does not come
  // back through OnText as if it had been typed.
  edit_->SetView(
      {.show = std::move(show),
       .setText = [this](const std::string& text) { ChangeValue(wxString::FromUTF8(text)); },
       .useAccelerators = std::move(useAccelerators)});
}

void StatusEditField::OnCharHook(wxKeyEvent& event) {
  std::optional<StatusEditKey> key;
  switch (event.GetKeyCode()) {
    case WXK_TAB:
      key = event.ShiftDown() ? StatusEditKey::ShiftTab : StatusEditKey::Tab;
      break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      key = StatusEditKey::Enter;
      break;
    case WXK_ESCAPE:
      key = StatusEditKey::Escape;
      break;
    default:
      break;
  }
  // Skipping lets the control handle the key as usual; the four keys above are not skipped, which
  // keeps wx from using Tab to move the focus.
  if (!key || !edit_) {
    event.Skip();
    return;
  }
  Press(*key);
}

bool StatusEditField::TakeCommand(int command) {
  const auto key = StatusEditKeyOfCommand(command);
  if (!key || !edit_ || !HasFocus()) return false;
  Press(*key);
  return true;
}

void StatusEditField::Press(StatusEditKey key) {
  run_("Status line key", [this, key] { edit_->PressKey(key); });
}

void StatusEditField::OnText(wxCommandEvent&) {
  if (!edit_) return;
  run_("Status line text", [this] { edit_->TypeText(GetValue().utf8_string()); });
}

}  // namespace qv::gui
