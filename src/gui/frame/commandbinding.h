#pragma once
// Binds the frame's command layer to a toolkit frame: gives the frame its menu bar and
// accelerator table 1000, routes menu, key and posted command events to the command layer, and
// updates each menu item's enabled state, text and check mark from its enabler. Ids pass
// through the command-id map. Window thread only.

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <functional>
#include <gsl/pointers>

class wxFrame;
class wxWindow;

namespace qv {
class FrameCommands;
}  // namespace qv

namespace qv::gui {

class CommandBinding {
 public:
  // Neither is owned; both outlive the binding. Without the menu bar the frame has none.
  CommandBinding(gsl::not_null<wxFrame*> frame, gsl::not_null<FrameCommands*> commands,
                 bool withMenuBar = true);
  ~CommandBinding();
  CommandBinding(const CommandBinding&) = delete;
  CommandBinding& operator=(const CommandBinding&) = delete;

  // Table 133 while the status line's edit field has the focus, 1000 otherwise.
  void UseAcceleratorTable(int number);
  // The pointer tool's menu at a point of the window; its commands take the menu bar's path.
  void ShowPointerMenu(wxWindow& window, const wxPoint& at, bool withHideAndShow);
  // Queues a command as if its menu item had been chosen.
  void PostCommand(int programId);
  // Every command is offered here first; true when it was taken there.
  void OfferCommandsTo(std::function<bool(int programId)> takes) { takes_ = std::move(takes); }

 private:
  void OnMenu(wxCommandEvent& event);
  void OnMenuHighlight(wxMenuEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);

  gsl::not_null<wxFrame*> frame_;
  gsl::not_null<FrameCommands*> commands_;
  std::function<bool(int programId)> takes_;
};

}  // namespace qv::gui
