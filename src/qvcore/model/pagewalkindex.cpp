#include "qvcore/model/pagewalkindex.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/placementchanges.h"

namespace qv {

namespace {

// The indexes built last; a page build reads several lists of a song.
struct PageWalkIndexCache {
  std::mutex mutex;
  std::array<std::shared_ptr<const PageWalkIndex>, 8> kept;
  std::size_t next = 0;
};

PageWalkIndexCache& KeptPageWalkIndexes() {
  static PageWalkIndexCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const PageWalkIndex> PageWalkIndex::Of(const OrderedObjectList& list) {
  const SharedObjects objects = list.MusicObjects();
  const std::uint64_t placement = PlacementChanges();
  PageWalkIndexCache& cache = KeptPageWalkIndexes();
  {
    const std::scoped_lock lock(cache.mutex);
    for (auto& index : cache.kept) {
      if (index && index->Describes(objects, placement)) return index;
      // An index whose objects no list holds any more is never asked for again.
      if (index && index->objects_.use_count() == 1) index.reset();
    }
  }
  std::shared_ptr<const PageWalkIndex> built(new PageWalkIndex(objects, placement));
  const std::scoped_lock lock(cache.mutex);
  cache.kept[cache.next] = built;
  cache.next = (cache.next + 1) % cache.kept.size();
  return built;
}

PageWalkIndex::PageWalkIndex(const SharedObjects& objects, std::uint64_t placement)
    : objects_(objects), placement_(placement) {
  highestSoFar_.reserve(objects->size());
  Position position = 0;
  for (const MusicObjectImpl* object : *objects) {
    const Tick tick = object->GetTick();
    highestSoFar_.push_back(highestSoFar_.empty() ? tick : std::max(highestSoFar_.back(), tick));
    StavePositions& own = byStave_[object->GetStave().get()];
    (object->DrawsOnlyOnItsRuler() ? own.onItsRuler : own.anywhere).push_back(position++);
  }
}

// Holding the objects keeps their vector's address from being reused by a later one.
bool PageWalkIndex::Describes(const SharedObjects& objects, std::uint64_t placement) const {
  return placement == placement_ && objects == objects_;
}

std::size_t PageWalkIndex::FirstReaching(Tick tick) const {
  return static_cast<std::size_t>(std::ranges::lower_bound(highestSoFar_, tick) -
                                  highestSoFar_.begin());
}

std::size_t PageWalkIndex::FirstPast(Tick tick) const {
  return static_cast<std::size_t>(std::ranges::upper_bound(highestSoFar_, tick) -
                                  highestSoFar_.begin());
}

const PageWalkIndex::StavePositions& PageWalkIndex::OnStave(const Stave* stave) const {
  static const StavePositions kNone;
  const auto found = byStave_.find(stave);
  return found == byStave_.end() ? kNone : found->second;
}

std::span<const PageWalkIndex::TickPosition> PageWalkIndex::AtTick(Tick tick) const {
  std::call_once(sortedByTick_, [this] {
    byTick_.reserve(objects_->size());
    for (Position position = 0; position < objects_->size(); ++position) {
      byTick_.emplace_back((*objects_)[position]->GetTick(), position);
    }
    std::ranges::sort(byTick_);
  });
  const auto [first, last] = std::ranges::equal_range(byTick_, tick, {}, &TickPosition::first);
  return {first, last};
}

}  // namespace qv
