/*
 * Turns a click on a tool bar button into a tool choice or a posted menu command, and mirrors the
 * current tool in the buttons' looks. A click changes no look itself: it asks the context for a
 * tool, and the look follows when the tool's name arrives through the notifier. The last look of
 * each button is kept by its index in IconButtons(), so the window is told only of real changes.
 */
#include "qvcore/palettes/iconbarcontroller.h"

#include <algorithm>

#include "notifier/inotifier.h"
#include "qvcore/palettes/iconbuttons.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/itoolholder.h"
#include "qvcore/view/musictoolfactory.h"

namespace qv {

namespace {

constexpr int kReleased = 0;
constexpr int kPressed = 1;
constexpr int kAlternate = 2;

}  // namespace

IconBarController::IconBarController(gsl::not_null<IQVContext*> context,
                                     gsl::not_null<INotifier*> notifier, PostCommand post,
                                     SetButtonState setState)
    : context_(context),
      post_(std::move(post)),
      setState_(std::move(setState)),
      states_(IconButtons().size(), kReleased) {
  // The last value can arrive during this call, so states_ must already have its full size.
  toolConnection_ = notifier->Subscribe("Context.MusicTool", true,
                                        [this](std::string name) { OnToolChanged(name); });
}

void IconBarController::ButtonClicked(int commandId) {
  const auto buttons = IconButtons();
  const auto found = std::ranges::find(buttons, commandId, &ToolButton::commandId);
  if (found == buttons.end()) return;
  if (found->toolId == 0) {
    post_(found->postedCommand);
    return;
  }
  // For a pair such as tools 10 and 11, a click flips 10 to 11 and 11 to 10. From another tool it
  // takes the value the tool properties give for 10, or 10 itself without properties.
  if (found->alternateToolId == 0) {
    context_->SelectTool(found->toolId);
    return;
  }
  const auto tool = CurrentToolOf(*context_);
  const int current = tool ? tool->GetToolId() : 0;
  if (current == found->toolId) {
    context_->SelectTool(found->alternateToolId);
  } else if (current == found->alternateToolId) {
    context_->SelectTool(found->toolId);
  } else {
    const auto* properties = ToolPropertiesOf(*context_);
    context_->SelectTool(properties ? properties->GetValue(found->toolId) : found->toolId);
  }
}

void IconBarController::OnToolChanged(const std::string& toolName) {
  const int id = MusicToolTypeFromName(toolName);
  // Zero also marks a button without a tool, so searching for it would match the first file
  // button.
  if (id == 0) return;
  const auto buttons = IconButtons();
  const auto found = std::ranges::find_if(buttons, [id](const ToolButton& button) {
    return button.toolId == id || button.alternateToolId == id;
  });
  if (found == buttons.end()) return;
  const bool alternate = id == found->alternateToolId && found->alternateBitmapId != 0;
  // Releasing first keeps at most one button pressed; tool 11 then leaves button 6 in state 2.
  ReleaseAllButtons();
  SetState(static_cast<std::size_t>(found - buttons.begin()), alternate ? kAlternate : kPressed);
}

void IconBarController::ReleaseAllButtons() {
  if (const auto tool = CurrentToolOf(*context_); tool && tool->GetNotePreview() != nullptr) {
    tool->ResetNotePreview();
  }
  for (std::size_t button = 0; button < states_.size(); ++button) SetState(button, kReleased);
}

void IconBarController::SetState(std::size_t button, int state) {
  if (states_[button] == state) return;
  states_[button] = state;
  if (setState_) setState_(button, state);
}

StripDamage ResizeDamage(int previousWidth, int newWidth) {
  // Growing from 100 to 200 gives 95 to 200; shrinking from 100 to 50 gives the empty range 95 to
  // 95.
  const int left = previousWidth < 6 ? 0 : previousWidth - 5;
  return {left, std::max(left, newWidth)};
}

}  // namespace qv
