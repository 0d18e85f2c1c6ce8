/*
 * Keeps a song's objects in four lists chosen by list type, and passes list changes to the shared
 * list helpers along with the notifier and undo manager. Undo and redo run through that same
 * manager, which is switched off while they replay. Songs should come from Make, since the
 * constructor alone leaves the play markers unset. The undo manager is dereferenced without a
 * check by the operation and undo methods, so tests that use those must supply one.
 */
#include "support/fakesong.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv::test {

std::shared_ptr<FakeSong> FakeSong::Make(IQVContext* context, INotifier* notifier,
                                         IUndoManager* undoManager) {
  auto song = std::make_shared<FakeSong>(context, notifier, undoManager);
  // The markers need a shared pointer to the song, which does not exist until construction has
  // finished, so this cannot move into the constructor.
  song->playMarkers_ = MakePlayMarkers(context, song, notifier, undoManager);
  return song;
}

FakeSong::FakeSong(IQVContext* context, INotifier* notifier, IUndoManager* undoManager)
    : context_(context),
      notifier_(notifier),
      undoManager_(undoManager),
      selection_(MakeSelectList(false, context, notifier, undoManager)) {}

// Runs before any member is destroyed, so the selection lets go while the song's lists still
// exist.
FakeSong::~FakeSong() { selection_->Reset(); }

OrderedObjectList* FakeSong::ListOf(const IPersistable& object) {
  return const_cast<OrderedObjectList*>(std::as_const(*this).ListOf(object));
}

const OrderedObjectList* FakeSong::ListOf(const IPersistable& object) const {
  // A type outside 1 to 4 has no list and gives null, which callers treat as nothing to do or as
  // not found.
  switch (object.GetListType()) {
    case 1:
      return &notes_;
    case 2:
      return &extras_;
    case 3:
      return &keySigs_;
    case 4:
      return &globals_;
    default:
      return nullptr;
  }
}

std::shared_ptr<IPersistable> FakeSong::GetObjectById(ObjectId id) const {
  for (const OrderedObjectList* list : {&notes_, &extras_, &keySigs_, &globals_}) {
    if (auto found = list->FindById(id); found != list->end()) {
      return found->second;
    }
  }
  return nullptr;
}

void FakeSong::StartNewOperation(const std::string& name, int kind) {
  undoManager_->NextOperation();
  undoManager_->GetUndo().ClearRedo();
  // Either kind has already lost its redo history above. An undoable operation then adds a change
  // and an entry carrying just the name, while a fresh start empties the undo history and marks
  // the song saved.
  if (kind == kUndoableOperation) {
    undoManager_->IncrementChangeCount();
    undoManager_->GetUndo().Register(nullptr, nullptr, name);
  } else if (kind == kFreshStart) {
    undoManager_->GetUndo().ClearUndo();
    undoManager_->MarkSaved();
  }
}

const SongSettings& FakeSong::GetSettings() const {
  throw std::logic_error("fake song: no settings");
}
SongSettings& FakeSong::GetSettings() { throw std::logic_error("fake song: no settings"); }
IPlayMarkers& FakeSong::GetPlayMarkers() const { return *playMarkers_; }

Tick FakeSong::GetLastUsedTick() const {
  // Looks at the markers alone, not at the notes. Markers at 0, 960, 240 and 480 give 960, and the
  // zero keeps negative markers from giving a negative result.
  return std::max({Tick{0}, playMarkers_->GetRecordFromTick(), playMarkers_->GetRecordToTick(),
                   playMarkers_->GetPlayFromTick(), playMarkers_->GetPlayToTick()});
}

void FakeSong::WithdrawEmptyOperationsSince(std::uint64_t undoCount) {
  const std::uint64_t dropped = undoManager_->GetUndo().DropEmptyOperationsSince(undoCount);
  // One change is taken back for each operation dropped, so the change count keeps step with the
  // history.
  for (std::uint64_t left = dropped; left > 0; --left) undoManager_->DecrementChangeCount();
}

void FakeSong::Undo() {
  IUndo& undo = undoManager_->GetUndo();
  if (!undo.CanUndo()) {
    return;
  }
  undoManager_->NextOperation();
  // Recording is off during the replay so that the changes it makes are not registered as new
  // operations. Both switches are restored afterwards, in reverse order.
  undoManager_->Enable(false);
  undoManager_->SetUndoing(true);
  selection_->DeselectAll();
  const auto before = undo.UndoCount();
  bool needsRebuild = false;
  undo.DoUndo(shared_from_this(), needsRebuild);
  undoManager_->SetUndoing(false);
  undoManager_->Enable(true);
  // The change count goes down only if the undo history really became shorter.
  if (undo.UndoCount() < before) {
    undoManager_->DecrementChangeCount();
  }
}

void FakeSong::Redo() {
  IUndo& undo = undoManager_->GetUndo();
  // Two entries or fewer count as nothing to redo; three are enough to go on.
  if (undo.IsRedoEmpty() || undo.RedoCount() <= 2) {
    return;
  }
  undoManager_->NextOperation();
  undoManager_->Enable(false);
  undoManager_->SetUndoing(true);
  selection_->DeselectAll();
  const auto before = undo.RedoCount();
  bool needsRebuild = false;
  undo.DoRedo(shared_from_this(), needsRebuild);
  undoManager_->SetUndoing(false);
  undoManager_->Enable(true);
  if (undo.RedoCount() < before) {
    undoManager_->IncrementChangeCount();
  }
}

void FakeSong::ClearUndoHistory() {
  undoManager_->NextOperation();
  undoManager_->GetUndo().ClearRedo();
  undoManager_->GetUndo().ClearUndo();
}

void FakeSong::NextOperation() {
  undoManager_->NextOperation();
  undoManager_->GetUndo().Reserved();
}

void FakeSong::ClearSelection() { selection_->DeselectAll(); }

bool FakeSong::Contains(const std::shared_ptr<IPersistable>& object) const {
  auto* list = const_cast<FakeSong*>(this)->ListOf(*object);
  return list != nullptr && bl::ListUtils::Contains(*list, *object);
}

void FakeSong::AddToList(const std::shared_ptr<IPersistable>& object, int addMode) {
  if (auto* list = ListOf(*object)) {
    (void)bl::ListUtils::Add(*list, notifier_, undoManager_, object, addMode);
  }
}

void FakeSong::AddToList(const std::shared_ptr<IPersistable>& object) {
  auto* list = ListOf(*object);
  if (list == nullptr) {
    return;
  }
  // Types 1 and 2 are inserted beside what is there, while types 3 and 4 are added in the
  // replace-equivalent mode.
  if (object->GetListType() <= 2) {
    bl::ListUtils::Insert(*list, notifier_, undoManager_, object);
  } else {
    (void)bl::ListUtils::Add(*list, notifier_, undoManager_, object, kAddReplaceEquivalent);
  }
}

void FakeSong::DetachFromList(const std::shared_ptr<IPersistable>& object, int quiet) {
  if (auto* list = ListOf(*object)) {
    bl::ListUtils::Detach(*list, notifier_, undoManager_, object, quiet != 0);
  }
}

void FakeSong::PutBackInList(const std::shared_ptr<IPersistable>& object,
                             const IPersistable* standsBefore) {
  if (auto* list = ListOf(*object)) {
    bl::ListUtils::Insert(*list, notifier_, undoManager_, object, standsBefore);
  }
}

const IPersistable* FakeSong::ListedAfter(const IPersistable& object) const {
  const auto* list = ListOf(object);
  return list != nullptr ? list->NextUnderSameKey(&object) : nullptr;
}

void FakeSong::MoveWithinList(const std::shared_ptr<IPersistable>& object,
                              const std::function<void()>& change) {
  auto* list = ListOf(*object);
  // The change is still made when there is no list or Refile returns false, so an object of type 9
  // is changed without being filed.
  if (list == nullptr || !bl::ListUtils::Refile(*list, object, change)) change();
}

std::size_t FakeSong::SelectionSize() const { return selection_->Size(); }

}  // namespace qv::test
