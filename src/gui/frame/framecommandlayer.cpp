/*
 * Assembles the objects behind the frame's commands and wires them together. MakeServices collects
 * pointers to the layer's own members and to the context's services, FrameCommands is built on
 * them, and the binding then connects the commands to the frame. Members are built in the order
 * the class declares them and destroyed in reverse, so the binding lets go of the frame while the
 * commands still exist. Moving a declaration can break this.
 */
#include "gui/frame/framecommandlayer.h"

#include <wx/frame.h>

#include <string>

#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/menubar.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/itoolholder.h"

namespace qv::gui {
namespace {

FrameServices MakeServices(IQVContext& context, IFrameHost& host, IMessageBox& messageBox,
                           IWindowDispatcher& dispatcher, IQVBaseWindow* owner,
                           IDeviceDialogs& deviceDialogs, IEditDialogs& editDialogs) {
  INotifier* notifier = context.GetNotifier();
  // Thrown while the layer is being constructed, so no commands or binding come into being without
  // a notifier.
  if (!notifier) throw std::logic_error("the frame's commands need the context's notifier");
  // The tool is looked up at each call, not once here, so the answer follows tool changes; 0 means
  // no current tool. The lambda holds the context by reference.
  const auto currentToolId = [&context] {
    const auto tool = CurrentToolOf(context);
    return tool ? tool->GetToolId() : 0;
  };
  return {&context,
          notifier,
          &host,
          &messageBox,
          &dispatcher,
          owner,
          io::FoldersOf(context).GetHelpFolder(),
          currentToolId,
          platform::OpenWithDesktop,
          &deviceDialogs,
          &editDialogs};
}

}  // namespace

// The configured menu type decides whether a menu bar is built; with no stored value it falls back
// to kFullMenuType.
FrameCommandLayer::FrameCommandLayer(gsl::not_null<wxFrame*> frame,
                                     gsl::not_null<IQVContext*> context, FrameBars bars,
                                     std::function<void()> layOut, IPlayWindowModel* playModel,
                                     IQVBaseWindow* owner)
    : messageBox_(frame),
      deviceDialogs_(frame, context),
      host_(frame, context, bars, std::move(layOut), playModel),
      editDialogs_(frame, context),
      commands_(std::make_unique<FrameCommands>(MakeServices(
          *context, host_, messageBox_, dispatcher_, owner, deviceDialogs_, editDialogs_))),
      binding_(std::make_unique<CommandBinding>(
          frame, commands_.get(),
          ShowsMenuBar(context->GetConfig()->GetInt32(std::string(kMenuTypeKey), kFullMenuType)))) {
}

}  // namespace qv::gui
