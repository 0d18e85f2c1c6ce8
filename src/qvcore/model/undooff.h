#pragma once
// Undo recording stays off while the scope lasts, however it ends. Nests with the manager's
// enable counter; a null manager is allowed.

#include "qvcore/model/iundomanager.h"

namespace qv {

class UndoOff {
 public:
  explicit UndoOff(IUndoManager* undo) : undo_(undo) {
    if (undo_) undo_->Enable(false);
  }
  ~UndoOff() {
    if (undo_) undo_->Enable(true);
  }
  UndoOff(const UndoOff&) = delete;
  UndoOff& operator=(const UndoOff&) = delete;

 private:
  IUndoManager* undo_;
};

}  // namespace qv
