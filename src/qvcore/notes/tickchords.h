#pragma once
// The notes filed at one tick of a song's note list, by stave. A tick where many staves hold
// notes is grouped by stave on the first question and the grouping kept, on each thread, while
// the song lives and its note list and where its objects stand stay as they are: the chord of
// each stave is then found without walking the notes of every other stave.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class ISong;
class Note;
class Stave;

class TickChords {
 public:
  // Visits, in list order, the notes filed under the tick that stand at it on the stave.
  static void ForEach(const std::shared_ptr<const ISong>& song, Tick tick, const Stave* stave,
                      const std::function<void(const Note&)>& visit);
  // Visits, in list order, every note filed under the tick that stands at it, on any stave.
  static void ForEachAt(const ISong& song, Tick tick,
                        const std::function<void(const Note&)>& visit);
  // The same from `first`, the list's first element filed at or after the tick's first key.
  static void ForEachFrom(const OrderedObjectList& list, OrderedObjectList::const_iterator first,
                          Tick tick, const std::function<void(const Note&)>& visit);

 private:
  // The notes of a crowded tick as (stave, note), by stave, in list order within a stave.
  using Grouped = std::vector<std::pair<const Stave*, const Note*>>;
  [[nodiscard]] static const Grouped& GroupedAt(const std::shared_ptr<const ISong>& song,
                                                Tick tick);
};

}  // namespace qv
