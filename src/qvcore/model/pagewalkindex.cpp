/*
 * Lets a page build find objects by tick or stave through binary search instead of a walk over the
 * whole list. Objects, list orders and running highest ticks lie in parallel arrays, and a
 * position is an index into all three, so an edit has to change them together and renumber the
 * stave positions. Requests go through one shared Keeper, which returns a current index, replays
 * the list's changes on an outdated one, or builds anew. Two further tables are filled on the
 * first question under a lock and emptied after each followed edit.
 */
#include "qvcore/model/pagewalkindex.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "qvcore/model/ipersistable.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/placementchanges.h"
#include "qvcore/model/wholelistwalks.h"

namespace qv {

namespace {

// Moves every position from `from` on by `by`.
void ShiftFrom(PageWalkIndex::Positions& positions, PageWalkIndex::Position from, int by) {
  // The positions ascend, so the ones to move are the whole tail and stay in order: {1, 4, 6}
  // shifted from 4 by 1 becomes {1, 5, 7}.
  for (auto it = std::ranges::lower_bound(positions, from); it != positions.end(); ++it) {
    *it = static_cast<PageWalkIndex::Position>(static_cast<int>(*it) + by);
  }
}

// Leave calls this for both vectors of every stave, so not finding the position is the usual case
// and changes nothing.
void RemovePosition(PageWalkIndex::Positions& positions, PageWalkIndex::Position position) {
  const auto found = std::ranges::lower_bound(positions, position);
  if (found != positions.end() && *found == position) positions.erase(found);
}

}  // namespace

// The indexes of the lists read last, each followed through the list's edits. A page build
// reads several lists of a song.
class PageWalkIndex::Keeper {
 public:
  // The lock is held through following and building too, so two threads asking for the same list
  // do not both build its index.
  std::shared_ptr<const PageWalkIndex> Of(const OrderedObjectList& list) {
    const std::scoped_lock lock(mutex_);
    for (auto& kept : kept_) {
      if (kept && kept->listAlive_.expired()) kept.reset();
      if (!kept || !kept->IsOf(list)) continue;
      if (kept->Describes(list)) return kept;
      // A reader holding it keeps the index as it was.
      if (kept.use_count() > 1) kept = std::make_shared<PageWalkIndex>(*kept);
      // A failed follow may already have applied some of the changes, so the index must be
      // replaced, not kept. No reader sees that state, as the index worked on here is held by the
      // keeper alone.
      if (!kept->FollowChanges(list)) kept = std::make_shared<PageWalkIndex>(list);
      return kept;
    }
    auto built = std::make_shared<PageWalkIndex>(list);
    // Slots are overwritten in turn, so the ninth build takes the first slot again. A reader still
    // holding the replaced index keeps it alive through its own pointer.
    kept_[next_] = built;
    next_ = (next_ + 1) % kKept;
    return built;
  }

 private:
  static constexpr std::size_t kKept = 8;
  std::mutex mutex_;
  std::array<std::shared_ptr<PageWalkIndex>, kKept> kept_;
  std::size_t next_ = 0;
};

std::shared_ptr<const PageWalkIndex> PageWalkIndex::Of(const OrderedObjectList& list) {
  static Keeper kept;
  return kept.Of(list);
}

// Both change counts are read before the walk, so a placement change counted during it makes the
// index outdated at the next request instead of going unnoticed.
PageWalkIndex::PageWalkIndex(const OrderedObjectList& list)
    : identity_(list.Identity()),
      listAlive_(list.Alive()),
      changes_(list.Changes()),
      placement_(PlacementChanges()) {
  CountWholeListWalk(list.size());
  objects_.reserve(list.size());
  orders_.reserve(list.size());
  highestSoFar_.reserve(list.size());
  for (const auto& [key, element] : list) {
    MusicObjectImpl* object = element->AsMusicObject();
    // Skipped elements get no position: positions number the music objects, not the list's
    // elements.
    if (object == nullptr) continue;
    const auto order = list.OrderOf(element.get());
    const Tick tick = object->GetTick();
    const auto position = static_cast<Position>(objects_.size());
    objects_.push_back(object);
    orders_.push_back(order.value_or(ListOrder{key, 0}));
    // Ticks need not ascend in list order, but their running highest never falls, which is what
    // allows a binary search: ticks 0, 480, 240, 960 give 0, 480, 480, 960.
    highestSoFar_.push_back(highestSoFar_.empty() ? tick : std::max(highestSoFar_.back(), tick));
    StavePositions& own = byStave_[object->GetStave().get()];
    (object->DrawsOnlyOnItsRuler() ? own.onItsRuler : own.anywhere).push_back(position);
  }
}

// The answers worked out on questions are left to be worked out again.
PageWalkIndex::PageWalkIndex(const PageWalkIndex& other)
    : identity_(other.identity_),
      listAlive_(other.listAlive_),
      changes_(other.changes_),
      placement_(other.placement_),
      objects_(other.objects_),
      orders_(other.orders_),
      highestSoFar_(other.highestSoFar_),
      byStave_(other.byStave_) {}

bool PageWalkIndex::IsOf(const OrderedObjectList& list) const {
  return identity_ == list.Identity();
}

bool PageWalkIndex::Describes(const OrderedObjectList& list) const {
  return changes_ == list.Changes() && placement_ == PlacementChanges();
}

bool PageWalkIndex::FollowChanges(const OrderedObjectList& list) {
  // Read before the moves are checked, so that a move counted while this runs is still seen as new
  // by the next request.
  const std::uint64_t placement = PlacementChanges();
  const auto changes = list.MusicChangesSince(changes_);
  if (!changes) return false;
  const std::vector<bool> passing = Passing(*changes);
  // Objects that entered meanwhile and stay are read as they stand now.
  std::unordered_set<const IPersistable*> entered;
  for (std::size_t i = 0; i < changes->size(); ++i) {
    if ((*changes)[i].entered && !passing[i])
      entered.insert(static_cast<const IPersistable*>((*changes)[i].object));
  }
  // A moved object that stays listed would leave its old tick and stave in the index. Objects no
  // longer in the list do not matter here, since Leave finds them by list order and not by where
  // they stand.
  const auto movedListed = movedObjects.AnySince(placement_, [&](const IPersistable* object) {
    return object != nullptr && !entered.contains(object) && list.Contains(object);
  });
  // No answer is treated like a move found; up to here nothing in the index has been changed.
  if (!movedListed || *movedListed) return false;
  // Replayed in the order recorded, because each step looks up its place in the arrays as the step
  // before left them.
  for (std::size_t i = 0; i < changes->size(); ++i) {
    const auto& change = (*changes)[i];
    if (passing[i]) continue;
    if (!(change.entered ? Enter(change.object, change.order) : Leave(change.order))) return false;
  }
  ForgetAnswers();
  changes_ = list.Changes();
  placement_ = placement;
  return true;
}

// An object that entered and left again among the changes is passing: neither change is
// followed. Its leave is the first one at its list order after its entry; a leave at that order
// before the entry is of another object, one put back where that one stood may take its order.
std::vector<bool> PageWalkIndex::Passing(std::span<const OrderedObjectList::MusicChange> changes) {
  // With leave, enter, leave at one list order, the first leave finds no entry and is followed,
  // while the entry and the second leave cancel out.
  std::vector<bool> passing(changes.size(), false);
  std::map<ListOrder, std::size_t> listedSince;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].entered) {
      listedSince[changes[i].order] = i;
      continue;
    }
    const auto entry = listedSince.find(changes[i].order);
    if (entry == listedSince.end()) continue;
    passing[i] = true;
    passing[entry->second] = true;
    // Forgotten once paired, so a later leave at this order cannot be matched with the same entry
    // again.
    listedSince.erase(entry);
  }
  return passing;
}

bool PageWalkIndex::Enter(MusicObjectImpl* object, const ListOrder& order) {
  const auto at =
      static_cast<std::size_t>(std::ranges::lower_bound(orders_, order) - orders_.begin());
  // Two objects at one list order could not be told apart when one leaves.
  if (at < orders_.size() && orders_[at] == order) return false;
  const auto position = static_cast<Position>(at);
  const Tick tick = object->GetTick();
  objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(at), object);
  orders_.insert(orders_.begin() + static_cast<std::ptrdiff_t>(at), order);
  highestSoFar_.insert(highestSoFar_.begin() + static_cast<std::ptrdiff_t>(at),
                       at == 0 ? tick : std::max(highestSoFar_[at - 1], tick));
  // Lifts the following highest ticks up to the first that is high enough: 0, 480, 960 with tick
  // 600 put in at position 1 becomes 0, 600, 600, 960.
  for (std::size_t i = at + 1; i < highestSoFar_.size() && highestSoFar_[i] < tick; ++i) {
    highestSoFar_[i] = tick;
  }
  // The shift has to come before the new position is added, or it would move that one as well.
  for (auto& [stave, own] : byStave_) {
    ShiftFrom(own.onItsRuler, position, 1);
    ShiftFrom(own.anywhere, position, 1);
  }
  StavePositions& own = byStave_[object->GetStave().get()];
  Positions& positions = object->DrawsOnlyOnItsRuler() ? own.onItsRuler : own.anywhere;
  positions.insert(std::ranges::lower_bound(positions, position), position);
  return true;
}

bool PageWalkIndex::Leave(const ListOrder& order) {
  const auto found = std::ranges::lower_bound(orders_, order);
  if (found == orders_.end() || *found != order) return false;
  // Two neighbours with the same list order do not show which of them left.
  if (std::next(found) != orders_.end() && *std::next(found) == order) return false;
  const auto at = static_cast<std::size_t>(found - orders_.begin());
  const auto position = static_cast<Position>(at);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(at));
  orders_.erase(found);
  highestSoFar_.erase(highestSoFar_.begin() + static_cast<std::ptrdiff_t>(at));
  // Only the list order is known, so every stave is searched. The position is removed before the
  // shift; otherwise it would itself move down onto its predecessor, or wrap around at 0.
  for (auto& [stave, own] : byStave_) {
    for (Positions* positions : {&own.onItsRuler, &own.anywhere}) {
      RemovePosition(*positions, position);
      ShiftFrom(*positions, position, -1);
    }
  }
  RunHighestFrom(at);
  return true;
}

void PageWalkIndex::RunHighestFrom(std::size_t position) {
  for (std::size_t i = position; i < objects_.size(); ++i) {
    const Tick tick = objects_[i]->GetTick();
    const Tick highest = i == 0 ? tick : std::max(highestSoFar_[i - 1], tick);
    // Once one value agrees, all later ones do too, as each depends only on the one before and its
    // own tick. Taking 960 out of ticks 0, 960, 480, 1200 changes one value to 480 and stops at
    // 1200.
    if (highestSoFar_[i] == highest) return;
    highestSoFar_[i] = highest;
  }
}

void PageWalkIndex::ForgetAnswers() {
  const std::scoped_lock lock(answers_);
  lowestFound_ = false;
  lowestFromHere_.clear();
  sortedByTick_ = false;
  // Has to be emptied, since AtTick appends to it.
  byTick_.clear();
}

// With highest ticks 0, 480, 480, 960, tick 480 gives position 1 here and 3 in FirstPast. When no
// object qualifies, both return the number of objects.
std::size_t PageWalkIndex::FirstReaching(Tick tick) const {
  return static_cast<std::size_t>(std::ranges::lower_bound(highestSoFar_, tick) -
                                  highestSoFar_.begin());
}

std::size_t PageWalkIndex::FirstPast(Tick tick) const {
  return static_cast<std::size_t>(std::ranges::upper_bound(highestSoFar_, tick) -
                                  highestSoFar_.begin());
}

std::size_t PageWalkIndex::AfterLastUpTo(Tick tick) const {
  const std::scoped_lock lock(answers_);
  if (!lowestFound_) {
    lowestFromHere_.resize(objects_.size());
    // Runs backwards to keep the lowest tick from each position to the end, which never falls:
    // ticks 0, 480, 240, 960 give 0, 240, 240, 960, so tick 300 yields 3, one past the object at
    // 240.
    for (std::size_t position = objects_.size(); position-- > 0;) {
      const Tick own = objects_[position]->GetTick();
      const bool last = position + 1 == objects_.size();
      lowestFromHere_[position] = last ? own : std::min(own, lowestFromHere_[position + 1]);
    }
    lowestFound_ = true;
  }
  return static_cast<std::size_t>(std::ranges::upper_bound(lowestFromHere_, tick) -
                                  lowestFromHere_.begin());
}

// A stave without objects gets a shared empty entry. Otherwise the reference points into the
// index, so the caller must hold the index while using it.
const PageWalkIndex::StavePositions& PageWalkIndex::OnStave(const Stave* stave) const {
  static const StavePositions kNone;
  const auto found = byStave_.find(stave);
  return found == byStave_.end() ? kNone : found->second;
}

std::span<const PageWalkIndex::TickPosition> PageWalkIndex::AtTick(Tick tick) const {
  const std::scoped_lock lock(answers_);
  if (!sortedByTick_) {
    byTick_.reserve(objects_.size());
    for (Position position = 0; position < objects_.size(); ++position) {
      byTick_.emplace_back(objects_[position]->GetTick(), position);
    }
    // Pairs sort by tick and then by position, which gives the ascending positions within a tick.
    std::ranges::sort(byTick_);
    sortedByTick_ = true;
  }
  const auto [first, last] = std::ranges::equal_range(byTick_, tick, {}, &TickPosition::first);
  // The span stays valid after the lock is released: the table is emptied only when an edit is
  // followed, and the keeper does that on an index no reader holds.
  return {first, last};
}

}  // namespace qv
