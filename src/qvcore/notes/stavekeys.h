#pragma once
// The key index in force on each stave from each tick on, read once from key signatures so
// that a pass over many notes finds each note's key without searching the song's list again.
//
//   const StaveKeys keys = StaveKeys::Of(song.GetKeySigList());
//   const std::int32_t key = keys.At(note.GetStave().get(), note.GetTick());

#include <cstdint>
#include <map>
#include <unordered_map>

#include "qvcore/foundation/types.h"

namespace qv {

class OrderedObjectList;
class Stave;

class StaveKeys {
 public:
  // Every key signature of the list on the stave it stands on; of several on one stave and
  // tick the last in list order holds, as the song's own search finds it.
  [[nodiscard]] static StaveKeys Of(const OrderedObjectList& keySigs);

  // From the tick on the stave is in the key, in place of one set at that tick before.
  void Set(const Stave* stave, Tick tick, std::int32_t keyIndex);
  // The key set last at or before the tick; C major before the first and on a stave (or no
  // stave) without one.
  [[nodiscard]] std::int32_t At(const Stave* stave, Tick tick) const;

 private:
  std::unordered_map<const Stave*, std::map<Tick, std::int32_t>> keys_;
};

}  // namespace qv
