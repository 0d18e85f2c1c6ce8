#include "qvcore/frame/editcommands.h"

#include <utility>

namespace qv {

EditCommandServices EditCommands::WithBusy(EditCommandServices services,
                                           IEditDialogs* dialogs) {
  if (dialogs && !services.showBusy) {
    services.showBusy = [dialogs](bool busy) { dialogs->ShowBusy(busy); };
  }
  return services;
}

EditCommands::EditCommands(EditCommandServices services, WarningCallback warn,
                           IEditDialogs* dialogs)
    : undo_(WithBusy(services, dialogs), dialogs),
      selectionEdits_(WithBusy(services, dialogs), std::move(warn)),
      tracks_(WithBusy(services, dialogs), dialogs),
      addStave_(WithBusy(services, dialogs)) {}

void EditCommands::Register(CommandRouter& router) {
  undo_.Register(router);
  selectionEdits_.Register(router);
  tracks_.Register(router);
  addStave_.Register(router);
}

}  // namespace qv
