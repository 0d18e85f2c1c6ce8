#pragma once
// The music objects of one ordered list with what a page build needs to reach a page's part of
// the list without walking the rest: each object's tick, the running highest tick in list
// order, and the positions of the objects of each stave. Built once for a list and kept with
// it: an edit of a few objects is followed at the cost of the edit; a larger one, or an object
// of the list moved where it stands, builds it afresh.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class MusicObjectImpl;
class Stave;

class PageWalkIndex {
 public:
  using Position = std::uint32_t;
  using Positions = std::vector<Position>;

  // The index of the list as it stands now. Any thread that may read the list.
  [[nodiscard]] static std::shared_ptr<const PageWalkIndex> Of(const OrderedObjectList& list);

  // The music objects of the list in list order.
  [[nodiscard]] const std::vector<MusicObjectImpl*>& Objects() const { return objects_; }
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

  explicit PageWalkIndex(const OrderedObjectList& list);
  PageWalkIndex(const PageWalkIndex& other);
  PageWalkIndex& operator=(const PageWalkIndex&) = delete;
  ~PageWalkIndex() = default;

 private:
  class Keeper;
  using ListOrder = OrderedObjectList::ListOrder;

  [[nodiscard]] bool IsOf(const OrderedObjectList& list) const;
  [[nodiscard]] bool Describes(const OrderedObjectList& list) const;
  // Follows the list's changes since the index was made; false when it cannot (too many, or
  // one of its objects moved), and the index is then to be built afresh.
  [[nodiscard]] bool FollowChanges(const OrderedObjectList& list);
  // For each change, whether its object entered and left again among the changes.
  [[nodiscard]] static std::vector<bool> Passing(
      std::span<const OrderedObjectList::MusicChange> changes);
  // Each false when the index cannot follow the change: it is then built afresh.
  [[nodiscard]] bool Enter(MusicObjectImpl* object, const ListOrder& order);
  [[nodiscard]] bool Leave(const ListOrder& order);
  // The running highest ticks from `position` on, read again until they agree with those
  // kept.
  void RunHighestFrom(std::size_t position);
  void ForgetAnswers();

  std::uint64_t identity_ = 0;
  std::weak_ptr<const void> listAlive_;
  std::uint64_t changes_ = 0;
  std::uint64_t placement_ = 0;
  std::vector<MusicObjectImpl*> objects_;
  std::vector<ListOrder> orders_;
  std::vector<Tick> highestSoFar_;
  std::unordered_map<const Stave*, StavePositions> byStave_;
  // Worked out on the first question after a change.
  mutable std::mutex answers_;
  mutable bool lowestFound_ = false;
  mutable std::vector<Tick> lowestFromHere_;
  mutable bool sortedByTick_ = false;
  mutable std::vector<TickPosition> byTick_;
};

}  // namespace qv
