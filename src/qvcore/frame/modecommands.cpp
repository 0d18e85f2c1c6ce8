/*
 * Changes the editing modes held by the context, one command for each toggle or step. The handlers
 * read the present value, work out the next and set it back, so the modes themselves have no copy
 * here. Those that alter the layout also mark the display list and repaint. The orientation
 * command goes through a sender supplied from outside, and the drag-preview command works with the
 * current tool.
 */
#include "qvcore/frame/modecommands.h"

#include <algorithm>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/playback/notepreview.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/itoolholder.h"

namespace qv {

ModeCommands::ModeCommands(gsl::not_null<IQVContext*> context) : context_(context) {}

void ModeCommands::Register(CommandRouter& router) {
  const auto set = [this, &router](CommandId id, void (ModeCommands::*command)()) {
    // The handler outlives this call, so it copies the member pointer and holds only this object,
    // which must live as long as the router can call it.
    router.SetHandler(id, [this, command](int) { (this->*command)(); });
  };
  set(cmd::ToggleTriplets, &ModeCommands::CMToggleTriplets);
  set(cmd::DoubleDivisionFactor, &ModeCommands::CMDoubleDivisionFactor);
  set(cmd::HalveDivisionFactor, &ModeCommands::CMHalveDivisionFactor);
  set(cmd::IncreaseSpacing, &ModeCommands::CMIncreaseSpacing);
  set(cmd::DecreaseSpacing, &ModeCommands::CMDecreaseSpacing);
  set(cmd::ToggleShowHandles, &ModeCommands::CMToggleShowHandles);
  set(cmd::ToggleDivisionsMatchNote, &ModeCommands::CMToggleDivisionsMatchNote);
  set(cmd::ToggleSnap, &ModeCommands::CMToggleSnap);
  set(cmd::ToggleOrientation, &ModeCommands::CMToggleOrientation);
  set(cmd::FlipTickDisplay, &ModeCommands::CMFlipTickDisplay);
  set(cmd::TogglePlayNoteWhenDragging, &ModeCommands::CMTogglePlayNoteWhenDragging);
}

void ModeCommands::Refresh() {
  context_->GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* page = context_->GetPageWindow()) page->Invalidate(false);
}

void ModeCommands::CMToggleTriplets() {
  context_->SetUseTriplets(!context_->GetUseTriplets());
  Refresh();
}

void ModeCommands::CMDoubleDivisionFactor() {
  // Doubling stops at the limit: 3 gives 4, not 6. Halving that gives 2, so the two commands do
  // not always undo each other.
  context_->SetDivisionFactor(std::min(context_->GetDivisionFactor() * 2.0, kMaxDivisionFactor));
}

void ModeCommands::CMHalveDivisionFactor() {
  context_->SetDivisionFactor(std::max(context_->GetDivisionFactor() / 2.0, kMinDivisionFactor));
}

void ModeCommands::SetSpacing(int percent) {
  // A step past the limits is ignored, not cut to the limit: from 195 an increase to 205 leaves
  // 195, while 190 still reaches 200.
  if (percent < kMinSpacing || percent > kMaxSpacing) return;
  context_->SetWidthFactor(percent);
  Refresh();
}

void ModeCommands::CMIncreaseSpacing() { SetSpacing(context_->GetWidthFactor() + kSpacingStep); }

void ModeCommands::CMDecreaseSpacing() { SetSpacing(context_->GetWidthFactor() - kSpacingStep); }

void ModeCommands::CMToggleShowHandles() { context_->SetShowHandles(!context_->GetShowHandles()); }

void ModeCommands::CMToggleDivisionsMatchNote() {
  context_->SetDivisionsMatchNote(!context_->GetDivisionsMatchNote());
}

// The mode is a number, so a value other than 0 counts as on and goes to 0.
void ModeCommands::CMToggleSnap() { context_->SetSnap(context_->GetSnap() == 0 ? 1 : 0); }

void ModeCommands::CMToggleOrientation() {
  // The sender is tested first because calling an empty std::function throws. It may also exist
  // and still report that no palette took the command.
  if (!notePalette_ || !notePalette_(kOrientationButton)) {
    QV_LOG_WARN("orientation not flipped: there is no note palette");
  }
}

// In memory only; the next drawing of a position shows the change.
void ModeCommands::CMFlipTickDisplay() {
  ControlFlags& flags = context_->GetControlFlags();
  flags.showBarBeatTick = !flags.showBarBeatTick;
}

// Switching off works at all times, but switching on needs a current tool that has an object to
// drag; without one the mode stays off.
void ModeCommands::CMTogglePlayNoteWhenDragging() {
  const auto tool = CurrentToolOf(*context_);
  if (context_->GetPlayNoteWhenDragging()) {
    context_->SetPlayNoteWhenDragging(false);
    // Drops the tool's preview along with the mode, so that it is not kept after notes stop being
    // played.
    if (tool && tool->GetNotePreview()) tool->ResetNotePreview();
    return;
  }
  const auto object = tool ? tool->GetDragObject() : nullptr;
  if (!object) return;
  context_->SetPlayNoteWhenDragging(true);
  // A non-null object implies a tool, so the tool needs no second test. An existing preview is
  // kept, not replaced.
  if (object->IsNote() && !tool->GetNotePreview()) {
    const auto device = static_cast<std::uint32_t>(context_->GetNotePlayDevice());
    // If the device does not open, the mode stays on and the drag goes without a preview.
    if (auto preview = NotePreview::OpenDevice(device)) tool->SetNotePreview(std::move(preview));
  }
}

}  // namespace qv
