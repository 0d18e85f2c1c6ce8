#pragma once
// The undo operation of a dragged score symbol. The drag's start only marks the move; the
// operation "Move <type>" is opened when the drop is accepted, so a refused drop (player
// playing, a fixed symbol, no stave under the pointer) leaves no empty entry in the undo list.

#include <fmt/format.h>

#include <string_view>

#include "qvcore/model/isong.h"

namespace qv {

class PendingMove {
 public:
  void Begin() { begun_ = true; }
  // Opens the operation when a drag began; a drop without a start records into the current
  // operation.
  void Open(ISong& song, std::string_view typeName) {
    if (!begun_) return;
    begun_ = false;
    song.StartNewOperation(fmt::format("Move {}", typeName), kUndoableOperation);
  }
  void Cancel() { begun_ = false; }

 private:
  bool begun_ = false;
};

}  // namespace qv
