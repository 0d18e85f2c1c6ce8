/*
 * Splits a song's globals list by kind and answers tick queries on each kind by binary search. The
 * constructor walks the list once, collecting each kind's objects with a running maximum of their
 * ticks, then walks each kind backwards for a running minimum. Neither array ever decreases, even
 * where the ticks themselves do, and the searches depend on that.
 */
#include "qvcore/model/globalsindex.h"

#include <algorithm>
#include <optional>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/placementchanges.h"
#include "qvcore/model/recentindexes.h"

namespace qv {

namespace {

std::optional<GlobalsIndex::Kind> GlobalsKindOf(const MusicObjectImpl* object) {
  using Kind = GlobalsIndex::Kind;
  // A null entry has no kind, so the constructor skips it.
  if (object == nullptr) return std::nullopt;
  const IPersistable& persistable = *object;
  switch (static_cast<ObjectClass>(persistable.GetObjectClass())) {
    case ObjectClass::TimeSig:
      return Kind::TimeSig;
    case ObjectClass::EndOfSong:
      return Kind::EndOfSong;
    case ObjectClass::CustomSpace:
      return Kind::CustomSpace;
    case ObjectClass::Pad:
      return Kind::Pad;
    case ObjectClass::RepeatStart:
      return Kind::RepeatStart;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<const GlobalsIndex> GlobalsIndex::Of(const OrderedObjectList& list) {
  static RecentIndexes<GlobalsIndex, 4> kept;
  return kept.Of(list, MarkPlacementChanges());
}

bool GlobalsIndex::Indexes(const MusicObjectImpl& object) {
  return GlobalsKindOf(&object).has_value();
}

GlobalsIndex::GlobalsIndex(const SharedObjects& objects, std::uint64_t placement)
    : objects_(objects), placement_(placement), marks_(kKinds) {
  for (MusicObjectImpl* object : *objects) {
    const auto kind = GlobalsKindOf(object);
    if (!kind) continue;
    // The enumerator's value is the slot, so kKinds must match the number of kinds.
    Marks& marks = marks_[static_cast<std::size_t>(*kind)];
    const Tick tick = object->GetTick();
    marks.objects.push_back(object);
    // Ticks 0, 480, 240 give 0, 480, 480.
    marks.highestSoFar.push_back(
        marks.highestSoFar.empty() ? tick : std::max(marks.highestSoFar.back(), tick));
  }
  for (Marks& marks : marks_) {
    marks.lowestFromHere.resize(marks.objects.size());
    Tick lowest = 0;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping and skips an
    // empty kind.
    for (std::size_t i = marks.objects.size(); i-- > 0;) {
      const Tick tick = marks.objects[i]->GetTick();
      // The last object seeds the minimum: ticks 0, 480, 240 give 0, 240, 240.
      lowest = i + 1 == marks.objects.size() ? tick : std::min(lowest, tick);
      marks.lowestFromHere[i] = lowest;
    }
  }
}

// Holding the objects keeps their vector's address from being reused by a later one.
bool GlobalsIndex::Describes(const SharedObjects& objects, std::uint64_t placement) const {
  // The pointers are compared, not the contents, so an object moved in place shows only through
  // the placement number.
  return placement == placement_ && objects == objects_;
}

bool GlobalsIndex::Orphaned() const { return objects_.use_count() == 1; }

// The span views this index's own vector, so the caller must keep the index alive while using it.
std::span<MusicObjectImpl* const> GlobalsIndex::All(Kind kind) const {
  return MarksOf(kind).objects;
}

std::span<MusicObjectImpl* const> GlobalsIndex::FromFirstAfter(Kind kind, Tick tick) const {
  const Marks& marks = MarksOf(kind);
  // For ticks 0, 480, 240 and tick 300 this is 1; the span then also holds the object at 240.
  const auto first =
      std::ranges::upper_bound(marks.highestSoFar, tick) - marks.highestSoFar.begin();
  return std::span(marks.objects).subspan(static_cast<std::size_t>(first));
}

std::span<MusicObjectImpl* const> GlobalsIndex::UpToLastAtOrBefore(Kind kind, Tick tick) const {
  const Marks& marks = MarksOf(kind);
  // With the same ticks, tick 300 gives 3 and tick 100 gives 1.
  const auto end =
      std::ranges::upper_bound(marks.lowestFromHere, tick) - marks.lowestFromHere.begin();
  return std::span(marks.objects).first(static_cast<std::size_t>(end));
}

}  // namespace qv
