/*
 * Keeps a palette's button states and moves the current role between palettes. The frame holds the
 * current palette; this class asks it to change and reacts when the new name comes back through
 * OnSetCurrentPalette. State changes pass through SetButtonState, which tells the observer. A body
 * click has to come before the double click that uses what it remembered.
 */
#include "qvcore/palettes/palettecontroller.h"

#include <algorithm>

#include "qvcore/palettes/ipaletteframe.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/itoolholder.h"
#include "qvcore/view/musictoolfactory.h"

namespace qv {

// The states are sized from the member buttons_, not from the moved parameter, so buttons_ must
// stay declared before states_.
PaletteController::PaletteController(PaletteKind kind, std::vector<PaletteButton> buttons,
                                     gsl::not_null<IQVContext*> context,
                                     gsl::not_null<INotifier*> notifier,
                                     gsl::not_null<IPaletteFrame*> frame)
    : record_(RecordOf(kind)),
      buttons_(std::move(buttons)),
      states_(buttons_.size(), kButtonReleased),
      context_(context),
      notifier_(notifier),
      frame_(frame) {}

std::string PaletteController::GetCaption() const { return std::string(record_.title); }

bool PaletteController::IsCurrent() const { return frame_->GetCurrentPalette() == this; }

void PaletteController::OnCommand(int /*commandId*/) {}

void PaletteController::ReleaseButtons() {
  for (std::size_t i = 0; i < states_.size(); ++i) SetButtonState(i, kButtonReleased);
}

// The title serves as identity: its own name keeps states and subscriptions, while clearing
// connections_ disconnects them.
void PaletteController::OnSetCurrentPalette(const std::string& name) {
  if (name == record_.title) return;
  ReleaseButtons();
  connections_.clear();
}

// Does not ask whether this palette is current, so a relayed tool change clears the role once per
// palette.
void PaletteController::OnToolChanged(const std::string& toolName) {
  if (MusicToolTypeFromName(toolName) != kNoteTool) frame_->SetCurrentPalette(nullptr);
}

void PaletteController::OnBodyClick() {
  // Must be read before the next line overwrites the frame's current palette.
  previousPalette_ = frame_->GetCurrentPalette();
  frame_->SetCurrentPalette(this);
}

void PaletteController::OnDoubleClick() {
  frame_->TogglePalette(record_.kind);
  if (previousPalette_ != nullptr) frame_->SetCurrentPalette(previousPalette_);
}

void PaletteController::OnShowOrHide() {
  if (IsCurrent()) frame_->SetCurrentPalette(nullptr);
}

void PaletteController::SetButtonState(std::size_t button, int state) {
  // at() rejects a bad index before the unchecked write below, and an unchanged state stops here
  // without a repaint.
  if (states_.at(button) == state) return;
  states_[button] = state;
  if (observer_) observer_(button);
}

// The index also fits states_, so it can go straight to SetButtonState.
std::optional<std::size_t> PaletteController::FindButton(int commandId) const {
  const auto found = std::ranges::find(buttons_, commandId, &PaletteButton::commandId);
  if (found == buttons_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - buttons_.begin());
}

void PaletteController::MakeCurrent() { frame_->SetCurrentPalette(this); }

void PaletteController::SelectNoteTool() { context_->SelectTool(kNoteTool); }

void PaletteController::HandToTool(const std::shared_ptr<MusicObjectImpl>& prototype) {
  if (const auto tool = CurrentToolOf(*context_)) tool->PrepareNewObject(prototype);
}

}  // namespace qv
