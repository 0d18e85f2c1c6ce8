#include "qvcore/notes/clefkeyindex.h"

#include <array>
#include <mutex>

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/placementchanges.h"
#include "qvcore/model/stave.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

namespace {

// The indexes built last, one per list in use (the song's, a copy being edited, ...).
struct ClefKeyIndexCache {
  std::mutex mutex;
  std::array<std::shared_ptr<const ClefKeyIndex>, 4> kept;
  std::size_t next = 0;
};

ClefKeyIndexCache& KeptClefKeyIndexes() {
  static ClefKeyIndexCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const ClefKeyIndex> ClefKeyIndex::Of(const OrderedObjectList& list) {
  const Objects objects = list.MusicObjects();
  const std::uint64_t placement = PlacementChanges();
  ClefKeyIndexCache& cache = KeptClefKeyIndexes();
  {
    const std::scoped_lock lock(cache.mutex);
    for (const auto& index : cache.kept) {
      if (index && index->Describes(objects, placement)) return index;
    }
  }
  std::shared_ptr<const ClefKeyIndex> built(new ClefKeyIndex(objects, placement));
  const std::scoped_lock lock(cache.mutex);
  cache.kept[cache.next] = built;
  cache.next = (cache.next + 1) % cache.kept.size();
  return built;
}

ClefKeyIndex::ClefKeyIndex(const Objects& objects, std::uint64_t placement)
    : source_(objects), placement_(placement) {
  for (MusicObjectImpl* object : *objects) {
    const Stave* stave = object->GetStave().get();
    if (auto* clef = dynamic_cast<Clef*>(object)) {
      clefs_.push_back(clef);
      clefsByStave_[stave].push_back(clef);
    } else if (auto* keySig = dynamic_cast<KeySig*>(object)) {
      keySigs_.push_back(keySig);
      keySigsByStave_[stave].push_back(keySig);
    }
  }
}

bool ClefKeyIndex::Describes(const Objects& objects, std::uint64_t placement) const {
  return placement == placement_ && !source_.expired() && !source_.owner_before(objects) &&
         !objects.owner_before(source_);
}

const std::vector<Clef*>& ClefKeyIndex::ClefsOn(const Stave* stave) const {
  static const std::vector<Clef*> kNone;
  const auto found = clefsByStave_.find(stave);
  return found == clefsByStave_.end() ? kNone : found->second;
}

const std::vector<KeySig*>& ClefKeyIndex::KeySigsOn(const Stave* stave) const {
  static const std::vector<KeySig*> kNone;
  const auto found = keySigsByStave_.find(stave);
  return found == keySigsByStave_.end() ? kNone : found->second;
}

}  // namespace qv
