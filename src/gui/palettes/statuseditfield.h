#pragma once
// The status line's text-entry field: a text control bound to the window-free StatusEdit.
// Typing and pasting hand the whole text over; Tab, Shift+Tab, Enter and Esc go to the
// current tool and never move the focus or reach the main window's keys. Window thread only.

#include <wx/textctrl.h>

#include <memory>

#include "qvcore/frame/useractionguard.h"
#include "qvcore/palettes/istatusedit.h"

namespace qv {
class INotifier;
class IQVContext;
class StatusEdit;
}  // namespace qv

namespace qv::gui {

class StatusEditField final : public wxTextCtrl {
 public:
  static constexpr int kId = 4000;
  static constexpr int kTextLimit = 500;

  explicit StatusEditField(wxWindow* parent);
  ~StatusEditField() override;

  // Neither is owned. show: what the status line does to show or hide the field;
  // useAccelerators: the frame's key table by number; keys and typing run through run.
  void SetContext(IQVContext* context, INotifier* notifier, std::function<void(bool)> show,
                  std::function<void(int)> useAccelerators, UserActionRunner run);
  // Null before SetContext.
  [[nodiscard]] StatusEdit* GetEdit() { return edit_.get(); }
  // A frame command offered to the field first: while it has the keyboard focus it takes the
  // commands of Tab, Shift+Tab, Enter and Esc. Whether it took the command.
  bool TakeCommand(int command);

 private:
  void Press(StatusEditKey key);
  void OnCharHook(wxKeyEvent& event);
  void OnText(wxCommandEvent& event);

  std::unique_ptr<StatusEdit> edit_;
  UserActionRunner run_;
};

}  // namespace qv::gui
