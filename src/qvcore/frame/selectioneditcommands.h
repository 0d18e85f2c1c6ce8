#pragma once
// The commands on the selected notes: tie, slur and beam them after the user's checks, make a
// tuplet over them, hide or show them, and deselect everything. Window thread only.

#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/linkchecks.h"

namespace qv {

class CommandRouter;

class SelectionEditCommands {
 public:
  // warn is the frame's ShowWarning.
  SelectionEditCommands(EditCommandServices services, WarningCallback warn);

  void Register(CommandRouter& router);

  void CMTieSelected();
  void CMSlurSelected();
  void CMBeamSelected();
  // Opens the new tuplet in its editor first; a cancelled editor adds nothing.
  void CMTupletiseSelected();
  void CMHideSelected();
  void CMShowSelected();
  void CMDeselectAll();

 private:
  void SetSelectedHidden(bool hidden, const char* operationName);

  EditCommandServices services_;
  WarningCallback warn_;
};

}  // namespace qv
