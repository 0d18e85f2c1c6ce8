#pragma once
// The music objects of one ordered list with what a page build needs to reach a page's part of
// the list without walking the rest: each object's tick, the running highest tick in list
// order, and the positions of the objects of each stave. Built once for the list as it stands
// and shared until the list or where an object stands changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

template <typename Index, std::size_t kKept>
class RecentIndexes;

class MusicObjectImpl;
class OrderedObjectList;
class Stave;

class PageWalkIndex {
 public:
  using Position = std::uint32_t;
  using Positions = std::vector<Position>;

  // The index of the list as it stands now. Any thread that may read the list.
  [[nodiscard]] static std::shared_ptr<const PageWalkIndex> Of(const OrderedObjectList& list);

  // The music objects of the list in list order (OrderedObjectList::MusicObjects).
  [[nodiscard]] const std::vector<MusicObjectImpl*>& Objects() const { return *objects_; }
  // The first position holding a tick at or above `tick`: every object before it stands
  // earlier.
  [[nodiscard]] std::size_t FirstReaching(Tick tick) const;
  // The first position holding a tick above `tick`, where a walk that stops at the first
  // object past `tick` stops.
  [[nodiscard]] std::size_t FirstPast(Tick tick) const;
  // One past the last position holding a tick at or below `tick`: every object from it on
  // stands later. Worked out for the list on the first question.
  [[nodiscard]] std::size_t AfterLastUpTo(Tick tick) const;

  // The positions, ascending, of a stave's objects (nullptr: the objects without a stave),
  // split by whether the object draws only on a system holding its tick.
  struct StavePositions {
    Positions onItsRuler;
    Positions anywhere;
  };
  [[nodiscard]] const StavePositions& OnStave(const Stave* stave) const;
  // The objects standing at the tick as (tick, position), positions ascending; sorted on the
  // first question.
  using TickPosition = std::pair<Tick, Position>;
  [[nodiscard]] std::span<const TickPosition> AtTick(Tick tick) const;

 private:
  using SharedObjects = std::shared_ptr<const std::vector<MusicObjectImpl*>>;
  PageWalkIndex(const SharedObjects& objects, std::uint64_t placement);
  [[nodiscard]] bool Describes(const SharedObjects& objects, std::uint64_t placement) const;
  [[nodiscard]] bool Orphaned() const;
  friend class RecentIndexes<PageWalkIndex, 8>;

  SharedObjects objects_;
  std::uint64_t placement_;
  std::vector<Tick> highestSoFar_;
  std::unordered_map<const Stave*, StavePositions> byStave_;
  mutable std::once_flag lowestFound_;
  mutable std::vector<Tick> lowestFromHere_;
  mutable std::once_flag sortedByTick_;
  mutable std::vector<TickPosition> byTick_;
};

}  // namespace qv
