#pragma once
// The frame's editing commands in one place: it makes each group of handlers over the same
// services and sets them on the router. The dialogs they open come through one interface
// that the window layer implements and tests fake. Window thread only.

#include <memory>

#include "qvcore/frame/addstavecommands.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/linkchecks.h"
#include "qvcore/frame/objecteditcommands.h"
#include "qvcore/frame/selectioneditcommands.h"
#include "qvcore/frame/trackcommands.h"
#include "qvcore/frame/transformcommands.h"
#include "qvcore/frame/undocommands.h"

namespace qv {

class CommandRouter;

// Every dialog of the editing commands but the object edits' (ObjectEditCommands::SetDialogs),
// and the wait cursor.
class IEditDialogs : public UndoCommands::IDialogs,
                     public TrackCommands::IDialogs,
                     public TransformCommands::IDialogs {
 public:
  virtual void ShowBusy(bool busy) = 0;
};

class EditCommands {
 public:
  // Without dialogs the commands that need one do nothing.
  EditCommands(EditCommandServices services, WarningCallback warn, IEditDialogs* dialogs);

  void Register(CommandRouter& router);

  [[nodiscard]] UndoCommands& GetUndoCommands() { return undo_; }
  [[nodiscard]] SelectionEditCommands& GetSelectionEdits() { return selectionEdits_; }
  [[nodiscard]] TrackCommands& GetTrackCommands() { return tracks_; }
  [[nodiscard]] AddStaveCommands& GetAddStaveCommands() { return addStave_; }
  [[nodiscard]] TransformCommands& GetTransformCommands() { return transforms_; }
  [[nodiscard]] ObjectEditCommands& GetObjectEdits() { return objectEdits_; }

 private:
  static EditCommandServices WithBusy(EditCommandServices services, IEditDialogs* dialogs);
  static TransformCommands::WarningDialog TransposeWarning(const EditCommandServices& services);

  UndoCommands undo_;
  SelectionEditCommands selectionEdits_;
  TrackCommands tracks_;
  AddStaveCommands addStave_;
  TransformCommands transforms_;
  ObjectEditCommands objectEdits_;
};

}  // namespace qv
