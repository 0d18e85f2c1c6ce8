#pragma once
// The indexes built last over object lists, shared by every reader: an index is found again
// while it describes the list's objects and the placements as they stand, else built and kept
// in place of the oldest. Any thread.
//
//   static RecentIndexes<MyIndex, 4> kept;
//   return kept.Of(list);   // MyIndex(objects, placement) made when none describes the list
//   return kept.Of(list, MarkPlacementChanges());   // an index that reads where marks stand

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/placementchanges.h"

namespace qv {

class MusicObjectImpl;

template <typename Index, std::size_t kKept>
class RecentIndexes {
 public:
  using Objects = std::shared_ptr<const std::vector<MusicObjectImpl*>>;

  // The kept index of the list's objects at the placements as they stand, or a new one.
  std::shared_ptr<const Index> Of(const OrderedObjectList& list) {
    return Of(list, PlacementChanges());
  }
  // The same for an index that reads where some objects alone stand: `placement` counts the
  // changes to theirs.
  std::shared_ptr<const Index> Of(const OrderedObjectList& list, std::uint64_t placement) {
    const Objects objects = list.MusicObjects();
    {
      const std::scoped_lock lock(mutex_);
      for (auto& index : kept_) {
        if (index && index->Describes(objects, placement)) return index;
        // An index whose objects no list holds any more is never asked for again.
        if (index && index->Orphaned()) index.reset();
      }
    }
    auto built = std::shared_ptr<const Index>(new Index(objects, placement));
    const std::scoped_lock lock(mutex_);
    kept_[next_] = built;
    next_ = (next_ + 1) % kKept;
    return built;
  }

 private:
  std::mutex mutex_;
  std::array<std::shared_ptr<const Index>, kKept> kept_;
  std::size_t next_ = 0;
};

}  // namespace qv
