#include "qvcore/model/undo.h"

#include <array>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/prefetch.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundoable.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr const char* kTrimmingText = "Trimming undo list...";

// Appends a copy of the last marker when the list ends inside a group.
void CloseOpenGroup(UndoEntryList& list) {
  if (list.Empty() || list.Back().IsMarker()) {
    return;
  }
  if (auto marker = list.LastMarkerAtOrBefore(list.Size() - 1)) {
    list.PushBack(UndoObject::MarkerAs(list.At(*marker)));
  }
}

std::shared_ptr<IPersistable> AsPersistable(const std::shared_ptr<IUndoable>& object) {
  return std::dynamic_pointer_cast<IPersistable>(object);
}

// What inverting one group works on; restored objects leave the selection together at the end,
// in one pass over it, so undoing a change of a large selection stays linear.
struct Inversion {
  UndoEntryList& target;
  ISong& song;
  std::vector<const ISelectable*> restored;
};

// Each entry pushes its inverse onto the target and applies it to the song.
using InverseStep = void (*)(const UndoObject& entry, Inversion& inversion);

void InvertMarker(const UndoObject& entry, Inversion& inversion) {
  inversion.target.PushBack(UndoObject::MarkerAs(entry));
}

void InvertAdded(const UndoObject& entry, Inversion& inversion) {
  if (!entry.object) {
    return;
  }
  const auto object = AsPersistable(entry.object);
  inversion.target.PushBack(UndoObject::Deleted(entry.object, inversion.song.ListedAfter(*object)));
  inversion.song.DetachFromList(object, 0);
}

void InvertDeleted(const UndoObject& entry, Inversion& inversion) {
  if (!entry.object) {
    return;
  }
  // Back exactly as it was, where it stood: a restored object never merges into another one.
  inversion.song.PutBackInList(AsPersistable(entry.object), entry.standsBefore);
  inversion.target.PushBack(UndoObject::Of(UndoKind::Added, entry.object));
}

void InvertChanged(const UndoObject& entry, Inversion& inversion) {
  if (!entry.object) {
    return;
  }
  ISong& song = inversion.song;
  inversion.target.PushBack(UndoObject::Of(UndoKind::Changed, entry.object, entry.object->Clone()));
  const auto keyBefore = entry.object->GetOrderKey();
  entry.object->RestoreUndoData(entry.snapshot);
  // A restored tick or pitch must be filed under its key again, or the list order breaks.
  if (entry.object->GetOrderKey() != keyBefore) {
    const auto object = AsPersistable(entry.object);
    if (song.Contains(object)) song.MoveWithinList(object, [] {});
  }
  inversion.restored.push_back(dynamic_cast<const ISelectable*>(entry.object.get()));
}

constexpr std::array<InverseStep, 5> kInverseSteps = {nullptr, InvertMarker, InvertAdded,
                                                      InvertDeleted, InvertChanged};

// Whether the entry adds an object to the song's lists or takes one out.
bool ReachesTheLists(const UndoObject& entry) {
  return entry.kind == UndoKind::Added || entry.kind == UndoKind::Deleted;
}

// The objects the walk back from `last` adds or takes out next are fetched meanwhile, in two
// steps: an object first, then, once its class can be read, where the song lists it.
void FetchAhead(const UndoEntryList& list, const ISong& song, std::size_t walked, std::size_t last,
                std::size_t count) {
  qv::FetchAhead(
      walked, count,
      [&](std::size_t at) {
        const UndoObject& entry = list.At(last - at);
        if (ReachesTheLists(entry)) Prefetch(entry.object.get());
      },
      [&](std::size_t at) {
        const UndoObject& entry = list.At(last - at);
        if (ReachesTheLists(entry)) song.PrefetchForDetach(MusicObjectOf(entry.object.get()));
      });
}

// Moves the last closed group of the source to the target as its inverse: M, e1..ek, M'
// arrives as M', ek'..e1', M. Each entry meets the song as it was right after the entry was
// made, so an object put back stands where it stood. The last entry never starts a group.
void MoveLastGroup(UndoEntryList& source, UndoEntryList& target, ISong& song) {
  if (source.Size() < 2) {
    return;
  }
  CloseOpenGroup(source);
  const auto start = source.LastMarkerAtOrBefore(source.Size() - 2);
  if (!start) {
    return;
  }
  Inversion inversion{target, song, {}};
  const std::size_t last = source.Size() - 1;
  const std::size_t count = source.Size() - *start;
  for (std::size_t walked = 0; walked < count; ++walked) {
    FetchAhead(source, song, walked, last, count);
    const UndoObject& entry = source.At(last - walked);
    kInverseSteps.at(static_cast<std::size_t>(entry.kind))(entry, inversion);
  }
  song.GetSelectList().RemoveEach(inversion.restored);
  source.EraseFrom(*start);
}

std::string LastMarkerName(const UndoEntryList& list) {
  if (list.Empty()) {
    return {};
  }
  auto marker = list.LastMarkerAtOrBefore(list.Size() - 1);
  return marker ? list.At(*marker).Name() : std::string{};
}

}  // namespace

Undo::Undo(IQVContext* context, gsl::not_null<IUndoManager*> manager,
           ProcessDlgFactory progressFactory)
    : context_(context), manager_(manager), progressFactory_(std::move(progressFactory)) {}

void Undo::Register(std::shared_ptr<IUndoable> object, std::shared_ptr<IUndoable> snapshot,
                    const std::string& name) {
  if (!manager_->IsEnabled()) {
    return;
  }
  if (object && snapshot) {
    CountWork(Work::ChangeSnapshots);
    if (watch_) (*watch_)(UndoKind::Changed, *object);
    undoList_.PushBack(UndoObject::Of(UndoKind::Changed, std::move(object), std::move(snapshot)));
  } else if (object) {
    if (watch_) (*watch_)(UndoKind::Added, *object);
    undoList_.PushBack(UndoObject::Of(UndoKind::Added, std::move(object)));
  } else if (snapshot) {
    RegisterDeleted(std::move(snapshot), nullptr);
    return;
  } else {
    CloseOpenGroup(undoList_);
    undoList_.PushBack(UndoObject::Marker(name));
  }
  if (NeedsTrimming()) {
    Trim();
  }
}

void Undo::RegisterDeleted(std::shared_ptr<IUndoable> object, const IPersistable* standsBefore) {
  if (!manager_->IsEnabled() || !object) {
    return;
  }
  if (watch_) (*watch_)(UndoKind::Deleted, *object);
  undoList_.PushBack(UndoObject::Deleted(std::move(object), standsBefore));
  if (NeedsTrimming()) {
    Trim();
  }
}

void Undo::WatchEntries(const void* owner, std::shared_ptr<const EntryWatch> watch) {
  watchOwner_ = owner;
  watch_ = std::move(watch);
}

void Undo::EndWatch(const void* owner) {
  if (owner != watchOwner_) return;
  watchOwner_ = nullptr;
  watch_.reset();
}

bool Undo::NeedsTrimming() const {
  if (undoLimit_ == kNoUndoLimit || undoList_.MarkerCount() <= kMarkersKeptUntrimmed) {
    return false;
  }
  const auto entries = static_cast<std::int64_t>(undoList_.Size());
  return entries - undoLimit_ > undoLimit_;
}

// Drops the oldest entries down to the limit, then up to the next marker, so the list starts
// with a whole group.
void Undo::Trim() {
  std::int64_t drop = static_cast<std::int64_t>(undoList_.Size()) - undoLimit_;
  auto box = OpenProgressBox();
  if (box) {
    box->PostProgress(0, static_cast<std::intptr_t>(drop));
  }
  while (!undoList_.Empty()) {
    if (drop <= 0 && undoList_.Front().IsMarker()) {
      break;
    }
    undoList_.PopFront();
    if (box) {
      box->PostProgress(0, static_cast<std::intptr_t>(undoLimit_ - 1 + drop));
      box->PumpMessages();
    }
    --drop;
  }
}

std::unique_ptr<IProcessDlg> Undo::OpenProgressBox() const {
  if (context_ == nullptr || !context_->GetControlFlags().showUndoTrim || !progressFactory_) {
    return nullptr;
  }
  auto box = progressFactory_();
  if (box) {
    box->SetText(kTrimmingText);
  }
  return box;
}

void Undo::Dump() const {
  for (std::size_t i = 0; i < undoList_.Size(); ++i) {
    const UndoObject& entry = undoList_.At(i);
    QV_DLOG_TRACE("undo entry {} kind {} name '{}' object id {}", i, static_cast<int>(entry.kind),
                  entry.Name(), entry.object ? entry.object->GetId() : 0);
  }
}

void Undo::Clear() { ClearUndo(); }

void Undo::DoUndo(const std::shared_ptr<ISong>& song, bool& /*needsRebuild*/) {
  MoveLastGroup(undoList_, redoList_, *song);
}

void Undo::DoRedo(const std::shared_ptr<ISong>& song, bool& /*needsRebuild*/) {
  MoveLastGroup(redoList_, undoList_, *song);
}

std::string Undo::GetUndoName() const { return LastMarkerName(undoList_); }

std::string Undo::GetRedoName() const { return LastMarkerName(redoList_); }

void Undo::Reserved() {}

void Undo::ClearUndo() { undoList_.Clear(); }

void Undo::ClearRedo() { redoList_.Clear(); }

std::uint64_t Undo::UndoCount() const { return undoList_.Size(); }

std::uint64_t Undo::RedoCount() const { return redoList_.Size(); }

bool Undo::CanUndo() const { return undoList_.Size() >= 2; }

std::uint64_t Undo::DropEmptyOperationsSince(std::uint64_t count) {
  const auto from = static_cast<std::size_t>(count);
  if (from >= undoList_.Size()) return 0;
  for (auto i = from; i < undoList_.Size(); ++i) {
    if (!undoList_.At(i).IsMarker()) return 0;
  }
  // A first marker right after a change is the copy closing that change's group: no operation.
  const bool closesGroup = from > 0 && !undoList_.At(from - 1).IsMarker();
  const std::uint64_t operations = undoList_.Size() - from - (closesGroup ? 1 : 0);
  undoList_.EraseFrom(from);
  return operations;
}

bool Undo::IsUndoEmpty() const { return undoList_.Empty(); }

bool Undo::IsRedoEmpty() const { return redoList_.Empty(); }

void Undo::SetUndoLimit(std::int32_t limit) { undoLimit_ = limit; }

std::int32_t Undo::GetUndoLimit() const { return undoLimit_; }

}  // namespace qv
