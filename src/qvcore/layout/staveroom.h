#pragma once
// The room the objects on the staves of one system need: no note's head, dot, sign or flag,
// and no rest, reaches into the ink of its stave at earlier ticks on the same steps, and no
// syllable of a lyric line (one stave, one height) into the syllable before it. A system taller
// than a page is printed in parts, a page each; its room is gathered over every shown stave, so its
// bars have one width on every page.

#include <cstddef>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/objectroom.h"
#include "qvcore/layout/tickroom.h"

namespace qv {

class StaveRoom {
 public:
  // The notes, rests and syllables of the pieces, from the start tick on.
  StaveRoom(ObjectRoom& pieces, int gap, Tick start);

  // The tick of the next object that takes room, kNoTick when there is none: the walk steps
  // to it, so room is given right before the object that needs it.
  [[nodiscard]] Tick NextTick();
  // The x of the first mark at `tick` (at least x) that keeps the objects after `lastTick`,
  // whose last mark stands at lastX, clear of those before them.
  [[nodiscard]] int Widen(Tick lastTick, int lastX, Tick tick, int x);
  // The marks at the tick of the last Widen are placed: firstX is where the first of them
  // stands, anchorX where the objects at the tick stand.
  void Place(int firstX, int anchorX);
  // The x (at least x) at which no head or sign at the tick of the last Widen reaches left
  // of fence.
  [[nodiscard]] int ClearOf(int fence, int x) const { return heads_.ClearOf(fence, x); }

 private:
  void Gather(Tick through);

  ObjectRoom& pieces_;
  std::size_t next_;  // the place of the first piece not gathered
  TickRoom heads_;
  TickRoom words_;
};

}  // namespace qv
