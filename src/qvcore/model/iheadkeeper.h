#pragma once
// What the song asks of the keeper of its chords' heads across one operation: told of each
// object recorded, it sets the heads of the chords the operation touched when the operation is
// kept, so that the heads of a second stand on both sides of the stem whoever wrote them.
// Window thread only.

#include <cstddef>
#include <memory>

#include "qvcore/model/undoobject.h"

namespace qv {

class ISong;
class IUndoable;

class IHeadKeeper {
 public:
  virtual ~IHeadKeeper() = default;

  // Before the operation records an object added, deleted or changed.
  virtual void Touch(UndoKind kind, const IUndoable& object) = 0;
  // Room for about `count` more notes touched, each as `kind`, without growing note by note.
  virtual void Expect(std::size_t count, UndoKind kind) = 0;
  // Sets the heads of every chord a touched note stood or stands in; forgets the touched notes.
  virtual void Keep(ISong& song) = 0;
};

// The chords' keeper.
[[nodiscard]] std::unique_ptr<IHeadKeeper> MakeHeadKeeper();

}  // namespace qv
