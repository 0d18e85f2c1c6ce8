#pragma once
// Deleting and inserting a span of time from a start tick: objects in the region are deleted,
// later ones move back or forward by the length. Works on the note, key-signature and globals
// lists; beams, ties, slurs, tuplets and texts are left to their notes.

#include <memory>

#include "qvcore/foundation/barbeattick.h"
#include "qvcore/foundation/types.h"

namespace qv {

class ISong;
class Stave;

class RegionEdits {
 public:
  // One operation "Delete Region": deletes the objects at start <= tick < end, where end is
  // start plus the length in bars, beats and ticks, then moves the objects from end on back by
  // end - start ticks. An empty stave takes every stave. Nothing for a zero length.
  static void DeleteRegion(ISong& song, Tick start, const BarBeatTick& length,
                           const std::shared_ptr<Stave>& stave);
  // One operation "Insert Region": moves the objects from start on forward by the length.
  static void InsertRegion(ISong& song, Tick start, const BarBeatTick& length,
                           const std::shared_ptr<Stave>& stave);
};

}  // namespace qv
