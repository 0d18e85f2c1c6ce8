#pragma once
// The room the objects on the staves of one system need: no note's head or sign reaches into
// the heads of its stave at earlier ticks, and no syllable of a lyric line (one stave, one
// height) into the syllable before it.

#include <memory>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/tickroom.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

class ISong;
class MusicObjectImpl;
class Ruler;

class StaveRoom {
 public:
  // The notes and syllables of the song's note list on the ruler's staves shown on the device,
  // from the start tick on.
  StaveRoom(const ISong& song, std::shared_ptr<const Ruler> ruler,
            graphics::OutputDeviceType device, int gap, Tick start);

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
  [[nodiscard]] bool OnThisSystem(const MusicObjectImpl& object) const;

  std::shared_ptr<const Ruler> ruler_;
  graphics::OutputDeviceType device_;
  OrderedObjectList::const_iterator next_;
  OrderedObjectList::const_iterator end_;
  TickRoom heads_;
  TickRoom words_;
};

}  // namespace qv
