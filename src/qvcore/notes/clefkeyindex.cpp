/*
 * Sorts the clefs and key signatures of an object list into vectors, whole and by stave, in one
 * pass of the constructor; lookups afterwards only read. Of hands out shared indexes from a small
 * cache of recent ones, and Describes and Orphaned tell whether an index still fits its list.
 */
#include "qvcore/notes/clefkeyindex.h"

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/recentindexes.h"
#include "qvcore/model/stave.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

std::shared_ptr<const ClefKeyIndex> ClefKeyIndex::Of(const OrderedObjectList& list) {
  // One per list in use (the song's, a copy being edited, ...).
  static RecentIndexes<ClefKeyIndex, 4> kept;
  return kept.Of(list);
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
  // Neither owner ordering before the other means one shared control block. The weak pointer keeps
  // that block from being reused, so a new list at an old address doesn't match.
  return placement == placement_ && !source_.expired() && !source_.owner_before(objects) &&
         !objects.owner_before(source_);
}

bool ClefKeyIndex::Orphaned() const { return source_.expired(); }

const std::vector<Clef*>& ClefKeyIndex::ClefsOn(const Stave* stave) const {
  static const std::vector<Clef*> kNone;
  // Unlike operator[], find adds no entry for an unknown stave, so a shared index stays unchanged.
  const auto found = clefsByStave_.find(stave);
  return found == clefsByStave_.end() ? kNone : found->second;
}

const std::vector<KeySig*>& ClefKeyIndex::KeySigsOn(const Stave* stave) const {
  static const std::vector<KeySig*> kNone;
  const auto found = keySigsByStave_.find(stave);
  return found == keySigsByStave_.end() ? kNone : found->second;
}

}  // namespace qv
