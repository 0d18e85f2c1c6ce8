#pragma once
// The undo operation of a dragged score symbol. The drag's start only marks the move; the
// operation "Move <type>" is opened when the drop is accepted, so a refused drop (player
// playing, a fixed symbol, no stave under the pointer) leaves no empty entry in the undo list.
// Symbols placed by their tick, pitch and stave alone (ornaments, tempo marks, guitar chords)
// move by Start and MoveTo.

#include <fmt/format.h>

#include <memory>
#include <string_view>

#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/isong.h"

namespace qv {

class IQVContext;
class MusicObjectImpl;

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

  // Marks the move unless the song is gone or the player is playing.
  void Start(const std::shared_ptr<ISong>& song, const IQVContext& context);
  // Moves the symbol to the drop's tick, pitch and stave; nothing while playing or when the
  // drop has no stave.
  void MoveTo(MusicObjectImpl& symbol, const std::shared_ptr<ISong>& song,
              const CursorPos& position, std::string_view typeName);

 private:
  bool begun_ = false;
};

}  // namespace qv
