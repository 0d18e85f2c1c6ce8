/*
 * Carries out the frame's show, hide and tool commands by asking the host for the present state,
 * flipping it and writing the new state to the configuration. Visibility is held by the host, so
 * toggles and check marks read the same answer and no copy of it is kept here. The current palette
 * is the one state this code changes itself, and a change of it is announced through the notifier.
 */
#include "qvcore/frame/framevisibility.h"

#include <string>
#include <utility>

#include "notifier/inotifier.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/iframehost.h"
#include "qvcore/frame/ipalette.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

FrameVisibility::FrameVisibility(gsl::not_null<IQVContext*> context,
                                 gsl::not_null<INotifier*> notifier,
                                 gsl::not_null<IFrameHost*> host, ToolIdQuery currentToolId,
                                 StopRequest requestStop)
    : context_(context),
      notifier_(notifier),
      host_(host),
      currentToolId_(std::move(currentToolId)),
      requestStop_(std::move(requestStop)) {}

void FrameVisibility::ToggleBar(FrameBar bar) {
  if (!host_->HasBar(bar)) return;
  const bool show = !host_->IsBarVisible(bar);
  // The stop is requested before ShowBar, while the bar is still shown; an empty requestStop_
  // skips it.
  if (!show && bar == FrameBar::Player && requestStop_) requestStop_();
  host_->ShowBar(bar, show);
  context_->GetConfig()->SetBool(std::string(BarOf(bar).key), show);
  host_->LayOutChildren();
}

void FrameVisibility::TogglePalette(PaletteKind palette) {
  const bool show = !host_->IsPaletteVisible(palette);
  host_->ShowPalette(palette, show);
  context_->GetConfig()->SetBool(std::string(PaletteOf(palette).key), show);
  // Sent after SetBool, so that whoever reacts to it already reads the new value.
  notifier_->Notify("Config.ImportantChange", "");
}

void FrameVisibility::CMCascadePalettes() { host_->CascadePalettes(); }

void FrameVisibility::SelectTool(int command) {
  if (const ToolRow* tool = FindTool(command)) context_->SelectTool(tool->toolId);
}

void FrameVisibility::CECheck(int command, CommandState& state) const {
  if (const ToolRow* tool = FindTool(command)) {
    // An empty query leaves the item unchecked instead of being called, which would throw.
    state.checked = currentToolId_ && currentToolId_() == tool->toolId;
  } else if (const PaletteRow* palette = FindPalette(command)) {
    state.checked = host_->IsPaletteVisible(palette->palette);
  } else if (const BarRow* bar = FindBar(command)) {
    state.checked = host_->HasBar(bar->bar) && host_->IsBarVisible(bar->bar);
  } else if (command == kAutoRepeatCommand) {
    state.checked = context_->GetControlFlags().GetPlayAutoRepeat();
  }
}

void FrameVisibility::SetCurrentPalette(IPalette* palette) {
  // Pointers are compared, not captions, so another palette with an equal caption is still
  // announced.
  if (palette == currentPalette_) return;
  currentPalette_ = palette;
  notifier_->Notify("QVBaseWnd.CurrentPalette", palette ? palette->GetCaption() : std::string{});
}

}  // namespace qv
