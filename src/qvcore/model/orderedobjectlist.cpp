/*
 * Keeps a key-ordered multimap of shared objects in step with side indexes that hold iterators
 * into it: a slot per object by address, positions by id, and a tick set for music objects whose
 * key lies outside their own tick's key window. An insert or erase passes through the change
 * count, the cached music list, the journal, the indexes and the map. Because the indexes point at
 * map nodes, erase takes an element out of them before its node goes. Readers then start from a
 * slot, or catch up through the journal.
 */
#include "qvcore/model/orderedobjectlist.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "qvcore/model/ipersistable.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/wholelistwalks.h"

namespace qv {

// Refiling in list order keeps the order among equal keys. The indexes are built anew because the
// other list's iterators point into its own map.
OrderedObjectList::OrderedObjectList(const OrderedObjectList& other) {
  for (const value_type& element : other) {
    insert(element);
  }
}

OrderedObjectList& OrderedObjectList::operator=(const OrderedObjectList& other) {
  if (this != &other) {
    // The copy is complete before this list is touched, so a failure while copying leaves it as it
    // was.
    OrderedObjectList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

OrderedObjectList::const_iterator OrderedObjectList::insert(const value_type& element,
                                                            const IPersistable* before) {
  const IPersistable* object = element.second.get();
  if (object == nullptr) {
    return map_.cend();
  }
  slots_.Prefetch(HashOf(object));
  byId_.Prefetch(object->GetId());
  // Checked before anything is counted or dropped: inserting a listed object again, even under
  // another key, changes nothing.
  if (const Slot* held = SlotOf(object)) {
    return held->position;
  }
  changes_.Count();
  music_.Drop();
  // `before` is only compared with the listed objects: it may be gone.
  const Slot* next = before != nullptr ? SlotOf(before) : nullptr;
  // A `before` listed under another key is ignored and the element goes after its equals.
  const bool putBack = next != nullptr && next->position->first == element.first;
  const auto* music = dynamic_cast<const MusicObjectImpl*>(object);
  const auto position = putBack ? map_.insert(next->position, element) : InsertInOrder(element);
  // The tick is copied into the slot so that removal looks under the tick the object was filed
  // with, whatever the object says by then.
  const Slot slot{position, music != nullptr ? music->GetTick() : 0, music != nullptr,
                  putBack ? SequenceAt(position) : nextSequence_};
  if (music != nullptr) {
    // The count was raised above, so this entry carries the number Changes() gives after the
    // insert, and a reader that noted the number before it receives the entry.
    journal_.Record({changes_.Get(),
                     {element.first, slot.sequence},
                     const_cast<MusicObjectImpl*>(music),
                     true});
  }
  slots_.Insert(HashOf(object), slot);
  byId_.Insert(object->GetId(), slot.position);
  // An object whose key lies in the window is found by key range and needs no tick entry. A
  // negative tick has no window, so such an object is entered here.
  if (slot.isMusic && !InTickKeyWindow(slot)) {
    byTick_.insert(TickEntry{slot.tick, object, slot.position, slot.sequence});
  }
  nextSequence_ += kSequenceStep;
  return slot.position;
}

const IPersistable* OrderedObjectList::NextUnderSameKey(const IPersistable* object) const {
  const Slot* slot = SlotOf(object);
  if (slot == nullptr) return nullptr;
  const auto next = std::next(slot->position);
  return next != map_.cend() && next->first == slot->position->first ? next->second.get() : nullptr;
}

// Takes the midpoint between the neighbours' sequences: 1048576 and 2097152 give 1572864. With no
// earlier element under the key, the low end is one step below the next one, so 1048576 gives
// 524288.
std::uint64_t OrderedObjectList::SequenceAt(Map::const_iterator position) const {
  const auto next = std::next(position);
  const Slot* after =
      next != map_.cend() && next->first == position->first ? SlotOf(next->second.get()) : nullptr;
  const Slot* earlier = position != map_.cbegin() && std::prev(position)->first == position->first
                            ? SlotOf(std::prev(position)->second.get())
                            : nullptr;
  const std::uint64_t high = after != nullptr ? after->sequence : nextSequence_;
  const std::uint64_t low = earlier != nullptr ? earlier->sequence : high - kSequenceStep;
  return low + (high - low) / 2;
}

OrderedObjectList::Map::const_iterator OrderedObjectList::InsertInOrder(const value_type& element) {
  Map::const_iterator inserted = map_.cend();
  // With the last insertion at key 10 and its successor at 20, keys 10 to 19 go directly between
  // them. Key 20 takes the ordinary insert, which files it after the elements already at 20.
  if (const auto& last = hint_.Last(); last && (*last)->first <= element.first) {
    // The step past the list's last element would climb the whole tree: a list filled in
    // order files each element there.
    const auto next = *last == std::prev(map_.cend()) ? map_.cend() : std::next(*last);
    inserted = next == map_.cend() || element.first < next->first ? map_.insert(next, element)
                                                                  : map_.insert(element);
  } else {
    inserted = map_.insert(element);
  }
  hint_.Remember(inserted);
  return inserted;
}

OrderedObjectList::const_iterator OrderedObjectList::erase(const_iterator position) {
  changes_.Count();
  music_.Drop();
  // Must precede the map erase, after which the remembered iterator would dangle.
  hint_.ForgetIf(position);
  if (const Slot* held = SlotOf(position->second.get())) {
    // Journalled while the slot still exists, since its sequence is part of the entry. The object
    // is recorded as null because it may not outlive the erase.
    if (held->isMusic) {
      journal_.Record({changes_.Get(), {position->first, held->sequence}, nullptr, false});
    }
    RemoveFromIndexes(*held);
  }
  return map_.erase(position);
}

void OrderedObjectList::clear() noexcept {
  changes_.Count();
  // Restarting at the new count makes every earlier count too old to follow, so an index kept from
  // before the clear is rebuilt.
  journal_.Restart(changes_.Get());
  music_.Drop();
  hint_.Forget();
  map_.clear();
  slots_.Clear();
  byId_.Clear();
  byTick_.clear();
}

void OrderedObjectList::reserve(size_type count) {
  slots_.Reserve(count);
  byId_.Reserve(count);
}

void OrderedObjectList::RemoveFromIndexes(const Slot& slot) {
  // Copied first: slot lives in the index it is erased from.
  const Slot removed = slot;
  const IPersistable* object = removed.position->second.get();
  const auto isRemoved = [&](const Map::const_iterator& position) {
    return position == removed.position;
  };
  // Ids stay while an object is listed; should one have changed, its entry is looked for
  // under every id.
  if (!byId_.Erase(object->GetId(), isRemoved)) byId_.EraseAnywhere(isRemoved);
  if (removed.isMusic && !InTickKeyWindow(removed)) {
    // TickOrder compares tick and address only, so the sequence of 0 does not affect the match.
    byTick_.erase(TickEntry{removed.tick, object, removed.position, 0});
  }
  slots_.Erase(HashOf(object), [&](const Slot& held) { return held.position == removed.position; });
}

std::optional<OrderedObjectList::KeyWindow> OrderedObjectList::TickKeyWindow(Tick tick) {
  constexpr std::int32_t kLowestPitch = -100;
  constexpr std::int32_t kHighestPitch = 199;
  if (tick < 0) return std::nullopt;
  return KeyWindow{MakeOrderKey(tick, kLowestPitch), MakeOrderKey(tick, kHighestPitch)};
}

// Depends only on the stored tick and the key, both fixed while listed, so insert and removal
// agree on whether a tick entry exists.
bool OrderedObjectList::InTickKeyWindow(const Slot& slot) {
  const auto window = TickKeyWindow(slot.tick);
  const OrderKey key = slot.position->first;
  return window && key >= window->first && key <= window->last;
}

bool OrderedObjectList::ComesBefore(const_iterator a, const_iterator b) const {
  if (a->first != b->first) return a->first < b->first;
  // Equal keys are told apart by walking forward from a, at a cost that grows with the number of
  // elements under the key.
  for (auto it = a; it != map_.cend() && it->first == a->first; ++it) {
    if (it == b) return true;
  }
  return false;
}

void OrderedObjectList::Prefetch(const IPersistable* object) const {
  slots_.Prefetch(HashOf(object));
  if (object != nullptr) byId_.Prefetch(object->GetId());
}

OrderedObjectList::const_iterator OrderedObjectList::FindObject(const IPersistable* object) const {
  const Slot* held = SlotOf(object);
  return held == nullptr ? map_.cend() : held->position;
}

bool OrderedObjectList::Contains(const IPersistable* object) const {
  return SlotOf(object) != nullptr;
}

OrderedObjectList::const_iterator OrderedObjectList::FindById(ObjectId id) const {
  auto earliest = map_.cend();
  byId_.ForEachCandidate(id, [&](const Map::const_iterator& position) {
    // A candidate counts only if its object's present id matches; among several with one id, the
    // earliest in the list wins.
    if (position->second->GetId() != id) return;
    if (earliest == map_.cend() || ComesBefore(position, earliest)) earliest = position;
  });
  return earliest;
}

std::optional<OrderedObjectList::ListOrder> OrderedObjectList::OrderOf(
    const IPersistable* object) const {
  const Slot* held = SlotOf(object);
  if (held == nullptr) return std::nullopt;
  return ListOrder{held->position->first, held->sequence};
}

std::optional<std::span<const OrderedObjectList::MusicChange>> OrderedObjectList::MusicChangesSince(
    std::uint64_t since) const {
  return journal_.Since(since);
}

void OrderedObjectList::MusicJournal::Record(const MusicChange& change) {
  // A full journal drops everything but still serves readers current up to this change: if change
  // 300 overflows it, a reader at 299 gets that one entry and a reader at 298 gets nothing.
  if (changes_.size() == kMostKept) Restart(change.change - 1);
  changes_.push_back(change);
}

void OrderedObjectList::MusicJournal::Restart(std::uint64_t change) noexcept {
  changes_.clear();
  keptAfter_ = change;
}

std::optional<std::span<const OrderedObjectList::MusicChange>>
OrderedObjectList::MusicJournal::Since(std::uint64_t since) const {
  if (since < keptAfter_) return std::nullopt;
  // Entries are in ascending change order, with gaps where other objects changed, so a binary
  // search finds the first one after `since`. The span points into the journal and holds only
  // until the journal changes.
  const auto first = std::ranges::upper_bound(changes_, since, {}, &MusicChange::change);
  return std::span<const MusicChange>(first, changes_.end());
}

// Replacing alive_ expires the weak pointers handed out earlier. With keptAfter_ back at 0, old
// counts are no longer refused, so a reader has to compare the identity first.
void OrderedObjectList::MusicJournal::Renew() {
  identity_ = NextIdentity();
  alive_ = std::make_shared<const char>();
  keptAfter_ = 0;
  changes_.clear();
}

std::uint64_t OrderedObjectList::MusicJournal::NextIdentity() noexcept {
  // Lists may be made on several threads; relaxed order is enough because only uniqueness matters.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

OrderedObjectList::MusicObjectList OrderedObjectList::MusicObjects() const {
  return music_.Get(map_);
}

OrderedObjectList::MusicObjectList OrderedObjectList::MusicObjectCache::Get(const Map& map) {
  // Held through the build, so other readers wait and share the result. It guards the cache alone:
  // the map must not change meanwhile.
  const std::scoped_lock lock(mutex_);
  if (!objects_) {
    CountWholeListWalk(map.size());
    std::vector<MusicObjectImpl*> objects;
    objects.reserve(map.size());
    for (const auto& [key, element] : map) {
      if (auto* music = element->AsMusicObject()) objects.push_back(music);
    }
    // A list without music objects is cached as an empty vector, distinct from the null that means
    // not built. The pointers do not keep the objects alive.
    objects_ = std::make_shared<const std::vector<MusicObjectImpl*>>(std::move(objects));
  }
  return objects_;
}

void OrderedObjectList::MusicObjectCache::Drop() noexcept {
  const std::scoped_lock lock(mutex_);
  objects_.reset();
}

}  // namespace qv
