#pragma once
// The room the objects on the staves of one system need: no note's head, dot, sign or flag,
// and no rest, reaches into the ink of its stave at earlier ticks on the same steps, and no
// syllable of a lyric line (one stave, one height) into the syllable before it. A system taller
// than a page is printed in parts, a page each; its room is gathered over every shown stave, so its
// bars have one width on every page.

#include <map>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/layout/tickroom.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class ISong;
class MusicObjectImpl;
class Ornament;

class StaveRoom {
 public:
  // The notes, rests and syllables of the song's note list on the staves shown on the device, from
  // the start tick on.
  StaveRoom(const ISong& song, graphics::OutputDeviceType device, int gap, Tick start);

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
  // The object at next_ when it takes room; null otherwise.
  [[nodiscard]] const MusicObjectImpl* TakingRoom() const;
  [[nodiscard]] bool Shown(const MusicObjectImpl& object) const;
  void AddRest(const Ornament& rest);

  graphics::OutputDeviceType device_;
  int gap_;
  // The size of each rest glyph met, at the line gap.
  std::map<SymbolIndex, geom::Size<int>> restGlyphs_;
  OrderedObjectList::const_iterator next_;
  OrderedObjectList::const_iterator end_;
  TickRoom heads_;
  TickRoom words_;
};

}  // namespace qv
