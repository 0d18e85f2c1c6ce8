#pragma once
// What the song asks of the keeper of what its notes sound across one operation (the notes'
// SoundKeeper): opened with each operation, told of each object recorded and of key changes,
// kept at the end of each user action. Window thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "qvcore/foundation/poolallocator.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/undoobject.h"

namespace qv {

class ISong;
class IUndo;
class IUndoable;
class Stave;

// The key (track offset included) each note sounds, by the note's id. A song's keys come by
// the hundred thousand: their nodes come from the shared pools.
using SoundKeys =
    std::unordered_map<ObjectId, std::int32_t, std::hash<ObjectId>, std::equal_to<ObjectId>,
                       PoolAllocator<std::pair<const ObjectId, std::int32_t>>>;

class ISoundKeeper {
 public:
  virtual ~ISoundKeeper() = default;

  // Opens an operation of the song; `recorded` counts the undo entries.
  virtual void Open(const ISong& song, std::uint64_t recorded) = 0;
  // Forgets the open operation.
  virtual void Close() = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;
  // Before the open operation records an object of its song added, deleted or changed.
  virtual void Touch(UndoKind kind, const IUndoable& object) = 0;
  // The key (track offset included) a note the open operation adds or re-pitches sounds.
  virtual void SoundAs(ObjectId id, std::int32_t key) = 0;
  // The key every note of the song sounds, measured by the caller before the open operation
  // changed anything: kept in place of measuring the bars the operation touches. Answers the
  // keys to read while the operation is open.
  virtual const SoundKeys& HearAll(SoundKeys keys) = 0;
  // Room for about `count` more objects the open operation records, each as `kind`; nothing
  // while none is open.
  virtual void Expect(std::size_t count, UndoKind kind) = 0;
  // Before the key of the stave changes from the tick up to the open song's next key
  // signature on it.
  virtual void KeyChangesFrom(const Stave& stave, Tick tick) = 0;
  // Keeps what the notes of the touched bars sounded; answers how many notes were given an
  // accidental.
  virtual int Keep(const IUndo& undo) = 0;
  // The notes measured since the operation opened.
  [[nodiscard]] virtual std::size_t NotesMeasured() const = 0;
  // The elements of the note list read for key changes since the operation opened.
  [[nodiscard]] virtual std::size_t KeyChangeReads() const = 0;
};

// The notes' keeper.
[[nodiscard]] std::unique_ptr<ISoundKeeper> MakeSoundKeeper();

}  // namespace qv
