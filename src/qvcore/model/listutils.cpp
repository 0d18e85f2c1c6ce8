/*
 * Files objects in a song's ordered lists, takes them out and finds the one a newcomer would
 * replace. Adding either lists the new object or, when asked to replace and an equivalent is
 * found, keeps the listed one and pours the new data into it. The calls given an undo manager
 * record an entry before they change the list. Elements are filed by order key, so a key has to
 * change while its object is out of the list.
 */
#include "qvcore/model/listutils.h"

#include <iterator>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv::bl::ListUtils {
namespace {

// The code the detach record carries in the log.
constexpr int kDetachLogCode = 358;

void GiveIdIfNone(IPersistable& object) {
  if (object.GetId() == kNoObjectId) {
    object.SetId(NewObjectId());
  }
}

// The found object records its snapshot and takes over the new object's data; the new object
// gets the found one's id first, so both end with it.
void MergeInto(MusicObjectImpl& found, IPersistable& object) {
  // The snapshot comes first: it has to hold the state that CopyFrom overwrites.
  found.BuildUndoObject();
  object.SetId(found.GetId());
  found.CopyFrom(object);
}

std::shared_ptr<MusicObjectImpl> AsMusicObject(const OrderedObjectList::value_type& element) {
  return MusicObjectOf(element.second);
}

}  // namespace

void Insert(OrderedObjectList& list, gsl::not_null<INotifier*> notifier,
            gsl::not_null<IUndoManager*> undoManager, const std::shared_ptr<IPersistable>& object,
            const IPersistable* before) {
  if (!object) {
    return;
  }
  if (list.Contains(object.get())) {
    QV_LOG_ERROR("object {} is already in the list", object->GetId());
    return;
  }
  GiveIdIfNone(*object);
  // Recorded before it is listed: a watch of the undo recording sees the list as it was.
  if (undoManager->IsEnabled() && !object->ChangedInOperation(undoManager->GetOperation())) {
    // An object already recorded in this operation gets no second entry, and one that is not
    // undoable is listed and announced without any.
    if (auto undoable = std::dynamic_pointer_cast<IUndoable>(object)) {
      undoManager->GetUndo().Register(std::move(undoable), nullptr, {});
    }
  }
  list.insert({object->GetOrderKey(), object}, before);
  notifier->Notify(ActionType::Added, object.get());
}

// Answers the object that stands in the list afterwards: the new one, or the equivalent that took
// over its data, in which case the passed object stays unlisted. Null means it was no music object
// and nothing was added.
std::shared_ptr<MusicObjectImpl> Add(OrderedObjectList& list, gsl::not_null<INotifier*> notifier,
                                     gsl::not_null<IUndoManager*> undoManager,
                                     const std::shared_ptr<IPersistable>& object, int mode) {
  auto music = MusicObjectOf(object);
  if (!music || list.Contains(music.get())) {
    return music;
  }
  const auto found = mode == kAddReplaceEquivalent ? FindEquivalent(list, object) : list.end();
  if (found == list.end()) {
    Insert(list, notifier, undoManager, object);
    return music;
  }
  auto equivalent = AsMusicObject(*found);
  MergeInto(*equivalent, *object);
  return equivalent;
}

// Lists a new object without an undo entry or an announcement. It also takes objects that are not
// music objects: the search finds no equivalent for them, so they are inserted.
void Add(OrderedObjectList& list, const std::shared_ptr<IPersistable>& object, int mode) {
  if (!object) {
    return;
  }
  GiveIdIfNone(*object);
  if (list.Contains(object.get())) {
    return;
  }
  const auto found = mode == kAddReplaceEquivalent ? FindEquivalent(list, object) : list.end();
  if (found == list.end()) {
    list.insert({object->GetOrderKey(), object});
    return;
  }
  MergeInto(*AsMusicObject(*found), *object);
}

void Detach(OrderedObjectList& list, gsl::not_null<INotifier*> notifier,
            gsl::not_null<IUndoManager*> undoManager, const std::shared_ptr<IPersistable>& object,
            bool quiet) {
  if (!object) {
    return;
  }
  auto music = MusicObjectOf(object);
  const bool recorded = music && undoManager->IsEnabled();
  if (recorded) {
    music->Disconnect();
    if (!quiet) {
      QV_LOG_ERROR("attempt detach {}", kDetachLogCode);
    }
  }
  const auto position = list.FindObject(object.get());
  if (position == list.end()) {
    return;
  }
  notifier->Notify(ActionType::Deleted, object.get());
  if (recorded) {
    // The neighbour is read before the erase and counts only under the same key. With keys A, A,
    // B, deleting the first A records the second one; deleting the second records null, since B is
    // another key.
    const auto next = std::next(position);
    undoManager->GetUndo().RegisterDeleted(
        std::static_pointer_cast<IUndoable>(music),
        next != list.end() && next->first == position->first ? next->second.get() : nullptr);
  }
  list.erase(position);
}

// Tick and stave are passed in so that a search reads them once. An object on stave 2 at tick 480
// replaces one of its type there on stave 2, but one on stave 1 only if it holds for every stave.
bool TakesPlaceOf(const MusicObjectImpl& incoming, Tick tick, const std::shared_ptr<Stave>& stave,
                  const MusicObjectImpl& existing) {
  return existing.GetTick() == tick && existing.GetObjectType() == incoming.GetObjectType() &&
         (incoming.HoldsForEveryStave() || existing.GetStave() == stave);
}

OrderedObjectList::const_iterator FindEquivalent(const OrderedObjectList& list,
                                                 const std::shared_ptr<IPersistable>& object,
                                                 const IPersistable* ignored) {
  // A null `ignored` skips nothing, since no element's address is null.
  return FindEquivalent(list, object,
                        [ignored](const IPersistable& element) { return &element == ignored; });
}

// `ignored` must hold a callable: an empty function throws at the first element tested.
OrderedObjectList::const_iterator FindEquivalent(
    const OrderedObjectList& list, const std::shared_ptr<IPersistable>& object,
    const std::function<bool(const IPersistable&)>& ignored) {
  const MusicObjectImpl* music = MusicObjectOf(object.get());
  if (music == nullptr) {
    return list.end();
  }
  const Tick tick = music->GetTick();
  const auto stave = music->GetStave();
  auto isEquivalent = [&](const OrderedObjectList::value_type& element) {
    if (ignored(*element.second)) return false;
    const MusicObjectImpl* other = MusicObjectOf(element.second.get());
    return other != nullptr && TakesPlaceOf(*music, tick, stave, *other);
  };
  // The run of the object's own key first; then the first equivalent in list order.
  auto [first, last] = list.equal_range(object->GetOrderKey());
  for (auto it = first; it != last; ++it) {
    if (isEquivalent(*it)) {
      return it;
    }
  }
  // Reached when nothing under the object's own key fits: an equivalent at the same tick may be
  // filed under another key.
  return list.FindFirstAtTick(tick, isEquivalent);
}

// Runs `change` while the object is out of the list, then files it under its new key; changed in
// place, it would stay filed under the old one. When the object is not listed, `change` does not
// run. The caller's pointer must not be the list's own element, which the erase destroys.
bool Refile(OrderedObjectList& list, const std::shared_ptr<IPersistable>& object,
            const std::function<void()>& change) {
  const auto at = list.FindObject(object.get());
  if (at == list.end()) return false;
  list.erase(at);
  change();
  list.insert({object->GetOrderKey(), object});
  return true;
}

bool Contains(const OrderedObjectList& list, const IPersistable& object) {
  return list.Contains(&object);
}

}  // namespace qv::bl::ListUtils
