#pragma once
// The tool bar across the top of the main window: twenty picture buttons with tips that select
// the editing tools or post the file, zoom and spacing commands, the current tool's button
// shown pressed. Window thread only.

#include <wx/window.h>

#include <memory>
#include <vector>

#include "qvcore/frame/useractionguard.h"

namespace qv {
class INotifier;
class IQVContext;
class IconBarController;
class ZeltBitButton;
}  // namespace qv

namespace qv::gui {

class IconWindow final : public wxWindow {
 public:
  explicit IconWindow(wxWindow* parent);
  ~IconWindow() override;

  // Neither is owned; both outlive the window. Subscribes to the current tool. The buttons
  // run through run.
  void SetContext(IQVContext* context, INotifier* notifier, UserActionRunner run);

  [[nodiscard]] const std::vector<ZeltBitButton*>& GetButtons() const { return buttons_; }

 private:
  void OnButton(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);

  IQVContext* context_ = nullptr;
  std::vector<ZeltBitButton*> buttons_;
  std::unique_ptr<IconBarController> controller_;
  UserActionRunner run_;
  int previousWidth_ = 0;
};

}  // namespace qv::gui
