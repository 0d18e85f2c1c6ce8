/*
 * Builds the groups of editing commands from one set of services. Each group gets its own copy
 * with the wait cursor filled in, and Register puts them on the router except for the object
 * edits, which are reached through their getter.
 */
#include "qvcore/frame/editcommands.h"

#include <string>
#include <utility>

#include "qvcore/frame/warnings.h"

namespace qv {

EditCommandServices EditCommands::WithBusy(EditCommandServices services, IEditDialogs* dialogs) {
  // A showBusy the caller supplied is kept. Without dialogs it stays as it came, possibly empty.
  if (dialogs && !services.showBusy) {
    services.showBusy = [dialogs](bool busy) { dialogs->ShowBusy(busy); };
  }
  return services;
}

TransformCommands::WarningDialog EditCommands::TransposeWarning(
    const EditCommandServices& services) {
  IFrameHost* host = services.host;
  if (!host) return nullptr;
  // The callback holds the bare host pointer, so the host must outlive the transform commands that
  // keep it.
  return
      [host](const std::string& caption, const std::string& text,
             const IQVBaseWindow::WarningGetter& isOn, const IQVBaseWindow::WarningSetter& setOn) {
        return ShowWarningDialog(*host, caption, text, isOn, setOn);
      };
}

EditCommands::EditCommands(EditCommandServices services, WarningCallback warn,
                           IEditDialogs* dialogs)
    : undo_(WithBusy(services, dialogs), dialogs),
      selectionEdits_(WithBusy(services, dialogs), std::move(warn)),
      tracks_(WithBusy(services, dialogs), dialogs),
      addStave_(WithBusy(services, dialogs)),
      transforms_(WithBusy(services, dialogs), dialogs, TransposeWarning(services)),
      objectEdits_(WithBusy(services, dialogs), nullptr) {}

void EditCommands::Register(CommandRouter& router) {
  undo_.Register(router);
  selectionEdits_.Register(router);
  tracks_.Register(router);
  addStave_.Register(router);
  transforms_.Register(router);
}

}  // namespace qv
