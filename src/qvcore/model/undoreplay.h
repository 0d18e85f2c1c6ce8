#pragma once
// The song replays its history (an undo or a redo) while the scope lasts: undo recording is
// off and the manager says it is undoing, however the scope ends. A null manager is allowed.

#include "qvcore/model/iundomanager.h"
#include "qvcore/model/undooff.h"

namespace qv {

class UndoReplay {
 public:
  explicit UndoReplay(IUndoManager* undo) : undoOff_(undo), undo_(undo) {
    if (undo_) undo_->SetUndoing(true);
  }
  ~UndoReplay() {
    if (undo_) undo_->SetUndoing(false);
  }
  UndoReplay(const UndoReplay&) = delete;
  UndoReplay& operator=(const UndoReplay&) = delete;

 private:
  UndoOff undoOff_;  // goes after the undoing flag is cleared
  IUndoManager* undo_;
};

}  // namespace qv
