#include "qvcore/frame/debugcommands.h"

#include "qvcore/foundation/controlflags.h"
#include "qvcore/records/idisplaylist.h"
#include "qvcore/records/ipagewindow.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {

void DebugCommands::RunDebugCommand(IQVContext& context) {
  ControlFlags& flags = context.GetControlFlags();
  flags.useNewGraphics = !flags.useNewGraphics;
  context.GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* page = context.GetPageWindow()) page->Invalidate(true);
}

void DebugCommands::CEDebugCommand(CommandState& state, const IQVContext& context) {
  state.checked = context.GetControlFlags().useNewGraphics;
}

}  // namespace qv
