/*
 * Builds the clipboard, picture, print and auto-layout commands on one shared services record,
 * then registers them with the router. The record points to the layer's own message box, so a
 * copied or moved layer would still point into the old one.
 */
#include "gui/frame/clipboardcommandlayer.h"

#include <wx/frame.h>
#include <wx/utils.h>

#include <stdexcept>

#include "qvcore/frame/framecommands.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::gui {
namespace {

INotifier& ClipboardNotifierOf(IQVContext& context) {
  INotifier* notifier = context.GetNotifier();
  // Thrown while the members are being built, so no layer exists without a notifier.
  if (!notifier) throw std::logic_error("the clipboard commands need the context's notifier");
  return *notifier;
}

// The toolkit counts busy cursors, so each call with true needs one with false.
void ShowBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace

// Members are built in the order of their declaration: the message box, clipboard and dialogs come
// before the commands that take their addresses, and services_ before its users. Keep that order
// in the class.
ClipboardCommandLayer::ClipboardCommandLayer(gsl::not_null<wxFrame*> frame,
                                             gsl::not_null<IQVContext*> context,
                                             FrameCommands& commands, IQVBaseWindow* owner)
    : messageBox_(frame),
      dialogs_(frame),
      services_{context,      &ClipboardNotifierOf(*context),
                &messageBox_, &commands.GetDisplayUpdates(),
                owner,        ShowBusy,
                nullptr},
      picture_(services_, &clipboard_),
      clipboardCommands_(services_, &dialogs_, &clipboard_, &picture_,
                         &commands.GetEditCommands().GetTransformCommands().GetRegionCommands(),
                         [&commands] { commands.GetEditCommands().GetUndoCommands().CMClear(); }),
      print_(services_, &dialogs_),
      autoLayout_(
          services_, &dialogs_,
          [&commands](bool running) { commands.SetOperationRunning(running); },
          [&commands](const std::string& text, IQVBaseWindow::CanDisableWarning choice,
                      const IQVBaseWindow::WarningGetter& isOn,
                      const IQVBaseWindow::WarningSetter& setOn) {
            return commands.GetWarnings().ShowWarning(text, choice, isOn, setOn);
          }) {}

void ClipboardCommandLayer::Register(CommandRouter& router) {
  picture_.Register(router);
  clipboardCommands_.Register(router);
  print_.Register(router);
  autoLayout_.Register(router);
}

}  // namespace qv::gui
