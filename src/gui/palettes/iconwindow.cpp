/*
 * Builds the tool bar's buttons from the IconButtons table and links them to an IconBarController.
 * A click goes from the button event through the user action runner to the controller, which
 * answers through two callbacks: one posts a command to the frame, the other sets a button's
 * state. Until SetContext is called, clicks do nothing.
 */
#include "gui/palettes/iconwindow.h"

#include "gui/palettes/zeltbitbutton.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/palettes/iconbarcontroller.h"
#include "qvcore/palettes/iconbuttons.h"
#include "qvcore/services/iqvbasewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::gui {

IconWindow::IconWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(470, kToolBarHeight),
               wxBORDER_SIMPLE | wxCLIP_SIBLINGS, "IconWindow") {
  SetBackgroundColour(BarBackground());
  for (const ToolButton& button : IconButtons()) {
    auto* made = new ZeltBitButton(
        this, button.commandId,
        wxRect(ToolButtonX(button), button.row, kToolButtonWidth, kToolButtonHeight),
        button.bitmapId, button.pressedBitmapId, button.alternateBitmapId);
    made->SetToolTip(wxString::FromUTF8(ResourceStrings::GetString(button.tooltipText)));
    // The order of the table is kept, since the controller's state callback addresses buttons by
    // index into this vector.
    buttons_.push_back(made);
  }
  Bind(wxEVT_BUTTON, &IconWindow::OnButton, this);
  Bind(wxEVT_SIZE, &IconWindow::OnSize, this);
}

IconWindow::~IconWindow() = default;

void IconWindow::SetContext(IQVContext* context, INotifier* notifier, UserActionRunner run) {
  context_ = context;
  run_ = std::move(run);
  controller_ = std::make_unique<IconBarController>(
      context, notifier,
      [this](int command) {
        // The frame is looked up at each command, and without one the command is dropped.
        if (IQVBaseWindow* frame = context_->GetFrameWindow()) frame->PostCommand(command);
      },
      [this](std::size_t button, int state) { buttons_.at(button)->SetState(state); });
}

void IconWindow::OnButton(wxCommandEvent& event) {
  if (!controller_) return;
  const int id = event.GetId();
  run_("Tool bar button", [this, id] { controller_->ButtonClicked(id); });
}

void IconWindow::OnSize(wxSizeEvent& event) {
  const int width = GetClientSize().GetWidth();
  // Only the strip between the reported left and right is repainted, at full height;
  // previousWidth_ must then be updated for the next comparison.
  const StripDamage damage = ResizeDamage(previousWidth_, width);
  if (damage.right > damage.left)
    RefreshRect(wxRect(damage.left, 0, damage.right - damage.left, GetClientSize().GetHeight()));
  previousWidth_ = width;
  event.Skip();
}

}  // namespace qv::gui
