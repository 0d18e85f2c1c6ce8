#include "qvcore/model/pagewalkindex.h"

#include <algorithm>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/recentindexes.h"

namespace qv {

std::shared_ptr<const PageWalkIndex> PageWalkIndex::Of(const OrderedObjectList& list) {
  // A page build reads several lists of a song.
  static RecentIndexes<PageWalkIndex, 8> kept;
  return kept.Of(list);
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

bool PageWalkIndex::Orphaned() const { return objects_.use_count() == 1; }

std::size_t PageWalkIndex::FirstReaching(Tick tick) const {
  return static_cast<std::size_t>(std::ranges::lower_bound(highestSoFar_, tick) -
                                  highestSoFar_.begin());
}

std::size_t PageWalkIndex::FirstPast(Tick tick) const {
  return static_cast<std::size_t>(std::ranges::upper_bound(highestSoFar_, tick) -
                                  highestSoFar_.begin());
}

std::size_t PageWalkIndex::AfterLastUpTo(Tick tick) const {
  std::call_once(lowestFound_, [this] {
    lowestFromHere_.resize(objects_->size());
    for (std::size_t position = objects_->size(); position-- > 0;) {
      const Tick own = (*objects_)[position]->GetTick();
      const bool last = position + 1 == objects_->size();
      lowestFromHere_[position] = last ? own : std::min(own, lowestFromHere_[position + 1]);
    }
  });
  return static_cast<std::size_t>(std::ranges::upper_bound(lowestFromHere_, tick) -
                                  lowestFromHere_.begin());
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
