#pragma once
// The undo operation of a dragged score symbol. The drag's start only marks the move; the
// operation "Move <type>" is opened when the drop is accepted, so a refused drop (player
// playing, a fixed symbol, no stave under the pointer) leaves no empty entry in the undo list.

#include <fmt/format.h>

#include <memory>
#include <string_view>

#include "qvcore/foundation/cursorpos.h"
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
  // The stave a drop lands on, with the operation opened; empty, and the move dropped, when
  // the song is gone, the drop is refused or the pointer is on no stave.
  std::shared_ptr<Stave> Accept(const std::shared_ptr<ISong>& song, bool refused,
                                const CursorPos& position, std::string_view typeName) {
    auto stave = position.location.stave.lock();
    if (!song || refused || !position.location.isValid || !stave) {
      Cancel();
      return nullptr;
    }
    Open(*song, typeName);
    return stave;
  }

 private:
  bool begun_ = false;
};

}  // namespace qv
