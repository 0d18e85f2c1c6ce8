/*
 * Flips one drawing flag at run time and reads the same flag back for the menu's check mark.
 */
#include "qvcore/frame/debugcommands.h"

#include "qvcore/foundation/controlflags.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

void DebugCommands::RunDebugCommand(IQVContext& context) {
  ControlFlags& flags = context.GetControlFlags();
  flags.useNewGraphics = !flags.useNewGraphics;
  // Without a page window the flag and this mark still change; just the repaint is skipped.
  context.GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* page = context.GetPageWindow()) page->Invalidate(true);
}

void DebugCommands::CEDebugCommand(CommandState& state, const IQVContext& context) {
  state.checked = context.GetControlFlags().useNewGraphics;
}

}  // namespace qv
