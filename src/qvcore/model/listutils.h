#pragma once
// How music objects enter and leave an ordered object list of the song: ids for new objects,
// the replace mode that merges an equivalent object, announcements and undo records.

#include <cstdint>
#include <functional>
#include <gsl/pointers>
#include <memory>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class INotifier;
class IPersistable;
class IUndoManager;
class MusicObjectImpl;
class Stave;

// The key of every music object in an ordered list: 200 × tick + pitch + 300 in 64-bit
// arithmetic, so lists run in tick order, then pitch order (pitch -1 sorts first), however
// long the song.
[[nodiscard]] constexpr OrderKey MakeOrderKey(Tick tick, std::int32_t pitch) noexcept {
  return static_cast<OrderKey>(tick) * 200 + pitch + 300;
}

// The first key of a tick: below the lowest step (-100) a music object is filed under.
[[nodiscard]] constexpr OrderKey FirstOrderKeyAt(Tick tick) noexcept {
  return MakeOrderKey(tick, -100);
}

// Add mode that replaces an equivalent object (same tick, object type and stave, any stave for
// an object that holds for every stave) instead of adding a second one; every other mode
// inserts.
inline constexpr int kAddReplaceEquivalent = 2;

namespace bl::ListUtils {

// Editing-time add. Returns the object as it now stands in the list: the new object, or the
// equivalent one that took over its data; empty when the object is no music object.
std::shared_ptr<MusicObjectImpl> Add(OrderedObjectList& list, gsl::not_null<INotifier*> notifier,
                                     gsl::not_null<IUndoManager*> undoManager,
                                     const std::shared_ptr<IPersistable>& object, int mode);

// Loading-time add: no announcement and no undo record of the insertion.
void Add(OrderedObjectList& list, const std::shared_ptr<IPersistable>& object, int mode);

// Plain add with announcement (object added) and undo record; never replaces. Put right before
// `before` where that one is listed under the same key.
void Insert(OrderedObjectList& list, gsl::not_null<INotifier*> notifier,
            gsl::not_null<IUndoManager*> undoManager, const std::shared_ptr<IPersistable>& object,
            const IPersistable* before = nullptr);

// Removes this very object, announcing it deleted. While recording is on, a music object
// first cuts its links and the removal is recorded for undo; quiet silences the log record.
void Detach(OrderedObjectList& list, gsl::not_null<INotifier*> notifier,
            gsl::not_null<IUndoManager*> undoManager, const std::shared_ptr<IPersistable>& object,
            bool quiet);

// Whether `existing` stands where an object like `incoming` placed at `tick` on `stave` goes:
// the same object type and tick, and the same stave unless `incoming` holds for every stave.
[[nodiscard]] bool TakesPlaceOf(const MusicObjectImpl& incoming, Tick tick,
                                const std::shared_ptr<Stave>& stave,
                                const MusicObjectImpl& existing);

// The element a replace-mode add would merge into: first in the run of the object's own key,
// else first in list order; end when there is none or the object is no music object. The
// ignored object (the object itself when it is listed) never counts.
[[nodiscard]] OrderedObjectList::const_iterator FindEquivalent(
    const OrderedObjectList& list, const std::shared_ptr<IPersistable>& object,
    const IPersistable* ignored = nullptr);
// The same, where every element for which ignored is true never counts.
[[nodiscard]] OrderedObjectList::const_iterator FindEquivalent(
    const OrderedObjectList& list, const std::shared_ptr<IPersistable>& object,
    const std::function<bool(const IPersistable&)>& ignored);

// Whether the list holds this very object. Another object with the same key does not count.
[[nodiscard]] bool Contains(const OrderedObjectList& list, const IPersistable& object);

// Files a listed object again under the key that change gives it, announcing and recording
// nothing: the object never leaves the song. False (and change not run) when the list does
// not hold the object.
bool Refile(OrderedObjectList& list, const std::shared_ptr<IPersistable>& object,
            const std::function<void()>& change);

}  // namespace bl::ListUtils
}  // namespace qv
