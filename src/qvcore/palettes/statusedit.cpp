/*
 * Drives the edit field from two sides: a topic shows and hides it, and the window passes in typed
 * text and keys. Text goes out again as a notification, while a key becomes a call on the current
 * tool. The state changes in the same way whether or not the view's callbacks are set.
 */
#include "qvcore/palettes/statusedit.h"

#include "notifier/inotifier.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/itoolholder.h"

namespace qv {

std::optional<StatusEditKey> StatusEditKeyOfCommand(int command) {
  switch (command) {
    case cmd::MarkerRight:
      return StatusEditKey::Tab;
    case cmd::MarkerLeft:
      return StatusEditKey::ShiftTab;
    case cmd::EnterKey:
      return StatusEditKey::Enter;
    case cmd::EscapeKey:
      return StatusEditKey::Escape;
    default:
      return std::nullopt;
  }
}

StatusEdit::StatusEdit(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier)
    : context_(context), notifier_(notifier) {
  // The connection is a scoped one, so destroying this object ends the subscription that captured
  // it.
  connection_ = notifier_->Subscribe("LyricTool.EditText", false,
                                     [this](std::string value) { OnEditText(value); });
}

void StatusEdit::OnEditText(const std::string& value) {
  if (value == "begin") {
    Show();
  } else if (value == "end" && shown_) {
    Hide();
  }
}

void StatusEdit::Show() {
  // Cleared before the field appears, so text from an earlier edit is not seen.
  SetText({});
  shown_ = true;
  if (view_.useAccelerators) view_.useAccelerators(kEditFieldAccelerators);
  if (view_.show) view_.show(true);
}

void StatusEdit::Hide() {
  shown_ = false;
  if (view_.useAccelerators) view_.useAccelerators(kMainAccelerators);
  if (view_.show) view_.show(false);
}

void StatusEdit::TypeText(const std::string& text) {
  // Unlike SetText, this leaves the view alone, as the text came from the field itself.
  text_ = text;
  notifier_->Notify("StatusEdit.Char", text_);
}

void StatusEdit::PressKey(StatusEditKey key) {
  if (const auto tool = CurrentToolOf(*context_)) {
    switch (key) {
      case StatusEditKey::Tab:
        tool->EditNext();
        break;
      case StatusEditKey::ShiftTab:
        tool->EditPrevious();
        break;
      case StatusEditKey::Enter:
        tool->AcceptEdit();
        break;
      case StatusEditKey::Escape:
        tool->CancelEdit();
        break;
    }
  }
  // Cleared after the tool's call, so the tool can still read the text through GetText while it
  // handles the key. Without a current tool the key still empties the field.
  SetText({});
}

void StatusEdit::SetText(const std::string& text) {
  text_ = text;
  if (view_.setText) view_.setText(text_);
}

}  // namespace qv
