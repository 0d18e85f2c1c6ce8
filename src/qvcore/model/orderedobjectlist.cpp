#include "qvcore/model/orderedobjectlist.h"

#include <algorithm>

#include "qvcore/model/ipersistable.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv {
namespace {

template <typename MultiMap, typename Key, typename Slot>
bool EraseEntry(MultiMap& index, const Key& key, const Slot* slot) {
  auto [first, last] = index.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (it->second == slot) {
      index.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace

OrderedObjectList::OrderedObjectList(const OrderedObjectList& other) {
  for (const value_type& element : other) {
    insert(element);
  }
}

OrderedObjectList& OrderedObjectList::operator=(const OrderedObjectList& other) {
  if (this != &other) {
    OrderedObjectList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

OrderedObjectList::const_iterator OrderedObjectList::insert(const value_type& element) {
  const IPersistable* object = element.second.get();
  if (object == nullptr) {
    return map_.cend();
  }
  if (auto held = slots_.find(object); held != slots_.end()) {
    return held->second.position;
  }
  music_.Drop();
  const auto* music = dynamic_cast<const MusicObjectImpl*>(object);
  const Slot& slot =
      slots_
          .emplace(object, Slot{map_.insert(element), nextSequence_++,
                                music != nullptr ? music->GetTick() : 0, music != nullptr})
          .first->second;
  byId_.emplace(object->GetId(), &slot);
  if (slot.isMusic && !InTickKeyWindow(slot)) {
    byTick_.emplace(slot.tick, &slot);
  }
  return slot.position;
}

OrderedObjectList::const_iterator OrderedObjectList::erase(const_iterator position) {
  music_.Drop();
  const IPersistable* object = position->second.get();
  if (auto held = slots_.find(object); held != slots_.end()) {
    RemoveFromIndexes(held->second);
    slots_.erase(held);
  }
  return map_.erase(position);
}

void OrderedObjectList::clear() noexcept {
  music_.Drop();
  map_.clear();
  slots_.clear();
  byId_.clear();
  byTick_.clear();
}

void OrderedObjectList::RemoveFromIndexes(const Slot& slot) {
  // Ids stay while an object is listed; should one have changed, its entry is looked for
  // under every id.
  if (!EraseEntry(byId_, slot.position->second->GetId(), &slot)) {
    std::erase_if(byId_, [&](const auto& entry) { return entry.second == &slot; });
  }
  if (slot.isMusic && !InTickKeyWindow(slot)) {
    byTick_.erase(TickEntry{slot.tick, &slot});
  }
}

std::optional<OrderedObjectList::KeyWindow> OrderedObjectList::TickKeyWindow(Tick tick) {
  constexpr std::int32_t kLowestPitch = -100;
  constexpr std::int32_t kHighestPitch = 199;
  if (tick < 0) return std::nullopt;
  return KeyWindow{MakeOrderKey(tick, kLowestPitch), MakeOrderKey(tick, kHighestPitch)};
}

bool OrderedObjectList::InTickKeyWindow(const Slot& slot) {
  const auto window = TickKeyWindow(slot.tick);
  const OrderKey key = slot.position->first;
  return window && key >= window->first && key <= window->last;
}

OrderedObjectList::const_iterator OrderedObjectList::FindObject(const IPersistable* object) const {
  auto held = slots_.find(object);
  return held == slots_.end() ? map_.cend() : held->second.position;
}

bool OrderedObjectList::Contains(const IPersistable* object) const {
  return slots_.contains(object);
}

OrderedObjectList::const_iterator OrderedObjectList::FindById(ObjectId id) const {
  const auto [first, last] = byId_.equal_range(id);
  return FirstOf(
      first, last, [](const auto& entry) { return entry.second; },
      [](const value_type&) { return true; });
}

OrderedObjectList::MusicObjectList OrderedObjectList::MusicObjects() const {
  return music_.Get(map_);
}

OrderedObjectList::MusicObjectList OrderedObjectList::MusicObjectCache::Get(const Map& map) {
  const std::scoped_lock lock(mutex_);
  if (!objects_) {
    std::vector<MusicObjectImpl*> objects;
    objects.reserve(map.size());
    for (const auto& [key, element] : map) {
      if (auto* music = dynamic_cast<MusicObjectImpl*>(element.get())) objects.push_back(music);
    }
    objects_ = std::make_shared<const std::vector<MusicObjectImpl*>>(std::move(objects));
  }
  return objects_;
}

void OrderedObjectList::MusicObjectCache::Drop() noexcept {
  const std::scoped_lock lock(mutex_);
  objects_.reset();
}

}  // namespace qv
