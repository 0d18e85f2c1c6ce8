/*
 * Holds the contents of a song and routes every object by its list type: notes, extras, key
 * signatures and globals go to ordered lists, texts, staves and tracks to lists of their own, and
 * play markers to their keeper. Additions and removals are announced on the notifier and recorded
 * for undo along the way. StartNewOperation opens the step that such records belong to, and Undo,
 * PutBack and Redo replay steps after closing the sound keeper. The remaining methods select,
 * mark, measure and count what the lists hold.
 */
#include "qvcore/model/song.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/prefetch.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/iscoredisplay.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/model/songselector.h"
#include "qvcore/model/songutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/model/undoreplay.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

constexpr int kMinimumRedoEntries = 3;

int ListTypeOf(const IPersistable& object) { return object.GetListType(); }

bool Is(int listType, ListType kind) { return listType == static_cast<int>(kind); }

template <typename Object>
std::shared_ptr<Object> As(const std::shared_ptr<IPersistable>& object) {
  return std::dynamic_pointer_cast<Object>(object);
}

}  // namespace

Song::Song(IQVContext* context, INotifier* notifier, IUndoManager* undoManager,
           const IConfig& config, Tick crotchetDuration)
    : context(context),
      notifier(notifier),
      undoManager(undoManager),
      settings(config),
      crotchetDuration(crotchetDuration),
      soundKeeper(MakeSoundKeeper()),
      headKeeper(MakeHeadKeeper()) {}

Song::~Song() {
  // Reset empties the selection without announcing it, where DeselectAll would call listeners
  // about a song that is being destroyed. The pointer is null in a Song that was constructed
  // directly and not through MakeSong.
  if (selection) selection->Reset();
}

std::shared_ptr<Song> MakeSong(IQVContext* context, INotifier* notifier, IUndoManager* undoManager,
                               const IConfig& config, Tick crotchetDuration) {
  // Built in two steps because the play markers take a shared pointer to the song, which does not
  // exist until the constructor has finished. Most methods use selection and playMarkers without a
  // null test, so a song has to be made here before it is used.
  auto song = std::make_shared<Song>(context, notifier, undoManager, config, crotchetDuration);
  song->selection = MakeSelectList(false, context, notifier, undoManager);
  song->playMarkers = MakePlayMarkers(context, song, notifier, undoManager);
  return song;
}

// --- IPersistable ---------------------------------------------------------------------------

int Song::GetListType() const { return static_cast<int>(ListType::Song); }
int Song::GetObjectClass() const { return static_cast<int>(ObjectClass::Song); }
int Song::GetObjectType() const { return static_cast<int>(ObjectType::Song); }
std::string Song::GetClassName() const { return "song"; }
std::string Song::GetTypeName() const { return "Song"; }
// A song is not filed in any of its own lists, so its order key, id and operation count are
// constants, SetId discards its argument, and HasSameId is false even for the song itself.
OrderKey Song::GetOrderKey() const { return 0; }
bool Song::HasSameId(const IPersistable&) const { return false; }
std::uint64_t Song::GetId() const { return 0; }
void Song::SetId(std::uint64_t) {}
std::int64_t Song::GetLastOpCount() const { return 0; }
void Song::AnnounceDeleted() const {}
bool Song::ChangedInOperation(int) const { return false; }

std::map<std::string, std::string> Song::GetProperties() const {
  return {
      {"crotchetDuration", fmt::format("{}", crotchetDuration)},
      {"recordFrom", fmt::format("{}", playMarkers->GetRecordFromTick())},
      {"recordTo", fmt::format("{}", playMarkers->GetRecordToTick())},
      {"playFrom", fmt::format("{}", playMarkers->GetPlayFromTick())},
      {"playTo", fmt::format("{}", playMarkers->GetPlayToTick())},
      {"currentTick", fmt::format("{}", playMarkers->GetCurrentTick())},
      {"showLeftBarLine", FlagText(settings.showLeftBarLine)},
      {"showRightBarLine", FlagText(settings.showRightBarLine)},
      {"staveFontSize", fmt::format("{}", settings.staveFontSize)},
      {"graceFontSize", fmt::format("{}", settings.graceFontSize)},
      {"startBarNumber", fmt::format("{}", settings.startBarNumber)},
      {"numberFromBar", fmt::format("{}", settings.numberFromBar)},
      {"barNumberType", std::string(BarNumberTypeName(settings.barNumberType))},
      {"barNumberInterval", fmt::format("{}", settings.barNumberInterval)},
      {"customBarNumbers", settings.customBarNumbers},
      {"startPageNumber", fmt::format("{}", settings.startPageNumber)},
  };
}

// --- Look-ups ---------------------------------------------------------------------------------

std::shared_ptr<IPersistable> Song::GetObjectById(ObjectId id) const {
  QV_DLOG_DEBUG("looking for object with id {}", id);
  // The first match wins: the ordered lists are asked first, then staves, tracks and texts, and
  // the play markers last. The result is null when none of them knows the id.
  for (const OrderedObjectList* list : {&notelist, &extraslist, &keySiglist, &globalslist}) {
    if (const auto found = list->FindById(id); found != list->end()) return found->second;
  }
  const auto hasId = [id](const auto& object) { return object->GetId() == id; };
  if (const auto found = std::ranges::find_if(staves, hasId); found != staves.end()) {
    return *found;
  }
  if (const auto found = std::ranges::find_if(tracks, hasId); found != tracks.end()) {
    return std::static_pointer_cast<IPersistable>(*found);
  }
  if (const auto found = std::ranges::find_if(textlist, hasId); found != textlist.end()) {
    return *found;
  }
  if (auto marker = playMarkers->FindObjectById(id)) return marker;
  QV_DLOG_DEBUG("object not found");
  return nullptr;
}

// What counts as contained depends on the list. A text matches by id, a stave by name and a track
// by pointer, so a different Stave object with the name of a listed one is reported as contained,
// while a copy of a track is not.
bool Song::Contains(const std::shared_ptr<IPersistable>& object) const {
  const int listType = ListTypeOf(*object);
  if (const OrderedObjectList* list = OrderedListFor(listType)) {
    return bl::ListUtils::Contains(*list, *object);
  }
  if (Is(listType, ListType::Text)) {
    return std::ranges::any_of(textlist,
                               [&](const auto& text) { return text->GetId() == object->GetId(); });
  }
  if (Is(listType, ListType::Staves)) {
    const auto stave = As<Stave>(object);
    return stave && bl::StaveListUtils::FindByName(staves, stave->GetName()) != nullptr;
  }
  if (Is(listType, ListType::Tracks)) {
    return std::ranges::find(tracks, As<Track>(object)) != tracks.end();
  }
  if (Is(listType, ListType::PlayMarkers)) return playMarkers->Shows(*object);
  return false;
}

OrderedObjectList* Song::OrderedListFor(int listType) {
  // Both overloads share one mapping. Casting the const away is allowed because this overload runs
  // on a non-const song, whose lists are not const either.
  return const_cast<OrderedObjectList*>(std::as_const(*this).OrderedListFor(listType));
}

const OrderedObjectList* Song::OrderedListFor(int listType) const {
  if (Is(listType, ListType::Notes)) return &notelist;
  if (Is(listType, ListType::Extras)) return &extraslist;
  if (Is(listType, ListType::KeySigs)) return &keySiglist;
  if (Is(listType, ListType::Globals)) return &globalslist;
  // Null tells callers that the type has no ordered list, which sends them on to the branches for
  // texts, staves, tracks and play markers.
  return nullptr;
}

// --- Adding and detaching -------------------------------------------------------------------

void Song::AddToList(const std::shared_ptr<IPersistable>& object, int addMode) {
  // The key change is reported before the list is touched, as it is in PutBackInList and
  // DetachFromList. addMode reaches the ordered lists only; the other kinds ignore it.
  KeyChangesWith(*object);
  const int listType = ListTypeOf(*object);
  if (OrderedObjectList* list = OrderedListFor(listType)) {
    (void)bl::ListUtils::Add(*list, notifier, undoManager, object, addMode);
  } else if (Is(listType, ListType::Text)) {
    AddToTextList(object);
  } else if (Is(listType, ListType::Staves)) {
    AddStave(object);
  } else if (Is(listType, ListType::Tracks)) {
    AddTrack(object);
  } else if (Is(listType, ListType::PlayMarkers)) {
    AddPlayMarker(object);
  }
}

void Song::AddToList(const std::shared_ptr<IPersistable>& object) {
  KeyChangesWith(*object);
  const int listType = ListTypeOf(*object);
  // The list decides how an object is filed when the caller gives no mode: notes and extras are
  // inserted, key signatures and globals are added with kAddReplaceEquivalent, and everything else
  // goes through the other overload with mode 0.
  if (Is(listType, ListType::Notes) || Is(listType, ListType::Extras)) {
    bl::ListUtils::Insert(*OrderedListFor(listType), notifier, undoManager, object);
  } else if (Is(listType, ListType::KeySigs) || Is(listType, ListType::Globals)) {
    (void)bl::ListUtils::Add(*OrderedListFor(listType), notifier, undoManager, object,
                             kAddReplaceEquivalent);
  } else {
    AddToList(object, 0);
  }
}

void Song::PutBackInList(const std::shared_ptr<IPersistable>& object,
                         const IPersistable* standsBefore) {
  OrderedObjectList* list = OrderedListFor(ListTypeOf(*object));
  // A place beside a neighbour only makes sense for a music object in an ordered list. Without a
  // list or a neighbour the object is added with mode 0. ListedAfter supplies such a neighbour, or
  // null when nothing follows under the same key.
  if (list == nullptr || standsBefore == nullptr || !MusicObjectOf(object)) {
    AddToList(object, 0);
    return;
  }
  KeyChangesWith(*object);
  bl::ListUtils::Insert(*list, notifier, undoManager, object, standsBefore);
}

const IPersistable* Song::ListedAfter(const IPersistable& object) const {
  const OrderedObjectList* list = OrderedListFor(ListTypeOf(object));
  return list != nullptr ? list->NextUnderSameKey(&object) : nullptr;
}

void Song::RegisterAdded(const std::shared_ptr<IPersistable>& object) {
  // An object already changed in the current operation gets no second record, and nothing is
  // recorded while the undo manager is disabled.
  if (object->ChangedInOperation(undoManager->GetOperation()) || !undoManager->IsEnabled()) {
    return;
  }
  // An added object goes in the first argument and a removed one in the second, as the detaching
  // code does. With both null and a name, as in StartNewOperation, the entry heads an operation.
  undoManager->GetUndo().Register(std::dynamic_pointer_cast<IUndoable>(object), nullptr, "");
}

void Song::AddToTextList(const std::shared_ptr<IPersistable>& object) {
  auto text = As<MusicObjectImpl>(object);
  if (!text) {
    QV_LOG_ERROR("attempted to add invalid object type {} to text list", object->GetClassName());
    return;
  }
  // The id must be set before the text is listed and announced, because GetObjectById, Contains
  // and DetachFromTextList all find texts by id. A text that already has an id keeps it.
  if (text->GetId() == 0) text->SetId(NewObjectId());
  textlist.push_back(text);
  notifier->Notify(ActionType::Added, object.get());
  RegisterAdded(object);
}

void Song::AddStave(const std::shared_ptr<IPersistable>& object) {
  auto stave = As<Stave>(object);
  if (!stave) return;
  (void)bl::StaveListUtils::Insert(staves, notifier, stave);
  RegisterAdded(object);
}

void Song::AddTrack(const std::shared_ptr<IPersistable>& object) {
  if (auto track = As<Track>(object)) bl::TrackListUtils::Add(tracks, notifier, undoManager, track);
}

void Song::AddPlayMarker(const std::shared_ptr<IPersistable>& object) {
  // The object passed in serves only for its id. The marker that playMarkers holds under that id
  // is the one marked and announced, and an unknown id changes nothing.
  if (auto marker = playMarkers->FindObjectById(object->GetId())) {
    playMarkers->MarkAdded(*marker);
    notifier->Notify(ActionType::Added, static_cast<const IPersistable*>(marker.get()));
  }
}

// quiet matters for the ordered lists only, and any value other than 0 counts as quiet:
// ClearWithCallback passes 2, while RestoreUndoScopeExit passes 0. Removing a stave or a track
// also rebuilds the whole display.
void Song::DetachFromList(const std::shared_ptr<IPersistable>& object, int quiet) {
  KeyChangesWith(*object);
  const int listType = ListTypeOf(*object);
  if (OrderedObjectList* list = OrderedListFor(listType)) {
    bl::ListUtils::Detach(*list, notifier, undoManager, object, quiet != 0);
  } else if (Is(listType, ListType::Text)) {
    DetachFromTextList(object);
  } else if (Is(listType, ListType::Staves)) {
    if (auto stave = As<Stave>(object)) {
      // The removal is recorded here because StaveListUtils::Remove is not given the undo manager.
      // TrackListUtils::Remove is, so the track branch below registers nothing itself.
      if (undoManager->IsEnabled()) undoManager->GetUndo().Register(nullptr, stave, "");
      bl::StaveListUtils::Remove(staves, notifier, stave.get());
      RefreshDisplay();
    }
  } else if (Is(listType, ListType::Tracks)) {
    if (auto track = As<Track>(object)) {
      bl::TrackListUtils::Remove(tracks, notifier, undoManager, *this, track);
      RefreshDisplay();
    }
  } else if (Is(listType, ListType::PlayMarkers)) {
    if (auto marker = playMarkers->FindObjectById(object->GetId())) {
      playMarkers->MarkRemoved(*marker);
      notifier->Notify(ActionType::Deleted, static_cast<const IPersistable*>(marker.get()));
    }
  }
}

void Song::MoveWithinList(const std::shared_ptr<IPersistable>& object,
                          const std::function<void()>& change) {
  const int listType = ListTypeOf(*object);
  OrderedObjectList* list = OrderedListFor(listType);
  // The change has to run exactly once. When there is no ordered list, or Refile returns false, it
  // runs here; this relies on Refile having run it when it returns true and not having run it when
  // it returns false.
  if (list == nullptr || !bl::ListUtils::Refile(*list, object, change)) {
    change();
    return;
  }
  if (Is(listType, ListType::Notes) || Is(listType, ListType::Extras)) return;
  // Undo and redo put back objects that stood side by side; the replaced ones come back
  // from their own records.
  if (undoManager->IsUndoing()) return;
  // Key signatures, clefs and globals are one of a kind per tick and stave: the moved object
  // replaces the one standing at its new place, whose removal undo records.
  const auto ignored = [&](const IPersistable& element) {
    return &element == object.get() || movingTogether.contains(&element);
  };
  // The search starts afresh after each removal, since the detached element's iterator is no
  // longer valid. The loop ends only because DetachFromList takes the found object out of the
  // list.
  for (auto standing = bl::ListUtils::FindEquivalent(*list, object, ignored);
       standing != list->end(); standing = bl::ListUtils::FindEquivalent(*list, object, ignored)) {
    // A copy of the pointer keeps the object alive and gives DetachFromList a reference that does
    // not point into the list entry being erased.
    const std::shared_ptr<IPersistable> replaced = standing->second;
    DetachFromList(replaced, 0);
  }
}

void Song::MoveTogether(const std::vector<std::shared_ptr<IPersistable>>& objects,
                        const std::function<void()>& moves) {
  // Groups may nest; each leaves the set as it found it, also when a move throws.
  struct KeepOnExit {
    // The first initialiser binds this reference to the member, while the second fills kept with a
    // copy made before the insertions. An inner group therefore hands back the outer group's set,
    // not an empty one.
    std::unordered_set<const IPersistable*>& set;
    std::unordered_set<const IPersistable*> kept;
    ~KeepOnExit() { set = std::move(kept); }
  } restore{movingTogether, movingTogether};
  for (const auto& object : objects) movingTogether.insert(object.get());
  moves();
}

void Song::DetachFromTextList(const std::shared_ptr<IPersistable>& object) {
  if (!As<MusicObjectImpl>(object)) {
    QV_LOG_ERROR("attempted to remove invalid object type {} from text list",
                 object->GetClassName());
    return;
  }
  const auto found = std::ranges::find_if(
      textlist, [&](const auto& text) { return text->GetId() == object->GetId(); });
  if (found == textlist.end()) return;
  // The listed text is announced and recorded, even if the caller passed another object with the
  // same id. This copy also keeps it alive past the erase. The iterator is used again after the
  // notification, so listeners must not alter textlist during it.
  const auto text = *found;
  notifier->Notify(ActionType::Deleted, static_cast<const IPersistable*>(text.get()));
  undoManager->GetUndo().Register(nullptr, text, "");
  textlist.erase(found);
}

void Song::RefreshDisplay() { context->GetScoreDisplay().RebuildAndRepaint(); }

// --- Operations, undo and redo --------------------------------------------------------------

void Song::StartNewOperation(const std::string& name, int kind) {
  // Runs before NextOperation, while the operation that is ending is still the current one.
  // ClearRedo then applies to every kind of operation, so nothing undone earlier can be redone
  // after a new one starts.
  KeepSounds();
  undoManager->NextOperation();
  IUndo& undo = undoManager->GetUndo();
  undo.ClearRedo();
  // An operation started while recording is paused belongs to the one that paused it.
  if (kind == kUndoableOperation && undoManager->IsEnabled()) {
    // One change is counted for each named entry. ReplayUndo and WithdrawEmptyOperationsSince take
    // the same count back, so the two lines must stay together or the modified state drifts.
    undoManager->IncrementChangeCount();
    undo.Register(nullptr, nullptr, name);
    soundKeeper->Open(*this, undo.UndoCount());
    // The keeper measures a bar when the operation first records a note of it.
    if (!keeperWatch) {
      keeperWatch = std::make_shared<const IUndo::EntryWatch>(
          [song = weak_from_this()](UndoKind kind, const IUndoable& object) {
            if (const auto self = song.lock()) {
              self->soundKeeper->Touch(kind, object);
              self->headKeeper->Touch(kind, object);
            }
          });
    }
    undo.WatchEntries(this, keeperWatch);
  } else if (kind != kUndoableOperation) {
    soundKeeper->Close();
  }
  if (kind == kFreshStart) {
    // A fresh start leaves nothing to undo and makes the present state the saved one.
    undo.ClearUndo();
    undoManager->MarkSaved();
  }
  notifier->Notify("StartNewOperation", name);
}

void Song::WithdrawEmptyOperationsSince(std::uint64_t undoCount) {
  const std::uint64_t dropped = undoManager->GetUndo().DropEmptyOperationsSince(undoCount);
  if (dropped == 0) return;
  // Each operation withdrawn counted one change when it started.
  for (std::uint64_t left = dropped; left > 0; --left) undoManager->DecrementChangeCount();
  AnnounceModified();
}

void Song::KeepSounds() {
  // Nothing is kept while undo or redo is replaying. Otherwise the head keeper runs first and the
  // sound keeper second.
  if (undoManager->IsUndoing()) return;
  headKeeper->Keep(*this);
  (void)soundKeeper->Keep(undoManager->GetUndo());
}

void Song::SoundAs(ObjectId id, std::int32_t key) { soundKeeper->SoundAs(id, key); }

const SoundKeys& Song::HearAll(SoundKeys keys) { return soundKeeper->HearAll(std::move(keys)); }

// Nothing is recorded while no operation is open.
void Song::ExpectRecords(std::size_t count, UndoKind kind) {
  if (!soundKeeper->IsOpen()) return;
  soundKeeper->Expect(count, kind);
  headKeeper->Expect(count, kind);
}

void Song::PrefetchForDetach(const IPersistable* object) const {
  qv::Prefetch(object);
  notelist.Prefetch(object);
}

void Song::KeyChangesFrom(const Stave& stave, Tick tick) {
  if (undoManager->IsUndoing()) return;
  soundKeeper->KeyChangesFrom(stave, tick);
}

// A key signature is placed or removed: the key of its stave changes from its tick on.
void Song::KeyChangesWith(const IPersistable& object) {
  // The class code is compared first, so other objects return without the cost of a dynamic cast.
  // A key signature without a stave is passed over, as there is no stave whose key could change.
  if (object.GetObjectClass() != static_cast<int>(ObjectClass::KeySig)) return;
  const auto* keySig = dynamic_cast<const MusicObjectImpl*>(&object);
  if (keySig == nullptr) return;
  if (const auto stave = keySig->GetStave()) KeyChangesFrom(*stave, keySig->GetTick());
}

void Song::CloseOperationForReplay() {
  // The keepers must finish before Close, since the sound keeper works on the operation that is
  // still open.
  KeepSounds();
  soundKeeper->Close();
}

void Song::DeselectForReplay() {
  selection->DeselectAll();
  context->GetScoreDisplay().ClearShownSelection();
}

void Song::Undo() {
  if (!undoManager->GetUndo().CanUndo()) return;
  CloseOperationForReplay();
  ReplayUndo();
}

// Replays like Undo but closes the sound keeper without calling KeepSounds first, so nothing more
// is kept for the operation about to be taken back.
void Song::PutBack() {
  if (!undoManager->GetUndo().CanUndo()) return;
  soundKeeper->Close();
  ReplayUndo();
}

void Song::ReplayUndo() {
  IUndo& undo = undoManager->GetUndo();
  undoManager->NextOperation();
  const auto before = undo.UndoCount();
  bool needsRebuild = false;
  {
    // The inner block ends the life of replay before the change count, the display rebuild and the
    // announcement. The selection is cleared inside it, before any object is put back or taken
    // out.
    const UndoReplay replay(undoManager);
    DeselectForReplay();
    undo.DoUndo(shared_from_this(), needsRebuild);
  }
  // The count drops by one only if DoUndo really shortened the undo stack, however many entries it
  // took: going from 5 entries to 2 is still one change.
  if (undo.UndoCount() < before) undoManager->DecrementChangeCount();
  if (needsRebuild) RefreshDisplay();
  AnnounceModified();
}

void Song::Redo() {
  IUndo& undo = undoManager->GetUndo();
  // Fewer than three entries are treated as nothing to redo. The test comes before the open
  // operation is closed, so a refused redo leaves the sound keeper as it was.
  if (undo.IsRedoEmpty() || undo.RedoCount() < kMinimumRedoEntries) return;
  CloseOperationForReplay();
  undoManager->NextOperation();
  const auto before = undo.RedoCount();
  bool needsRebuild = false;
  {
    const UndoReplay replay(undoManager);
    DeselectForReplay();
    undo.DoRedo(shared_from_this(), needsRebuild);
  }
  if (undo.RedoCount() < before) undoManager->IncrementChangeCount();
  if (needsRebuild) RefreshDisplay();
  AnnounceModified();
}

void Song::AnnounceModified() const {
  notifier->Notify(kModifiedTopic, undoManager->IsModified() ? "true" : "false");
}

// Both stacks are emptied, but unlike a kFreshStart operation this neither marks the song as saved
// nor announces anything, so a modified song stays modified.
void Song::ClearUndoHistory() {
  soundKeeper->Close();
  undoManager->NextOperation();
  undoManager->GetUndo().ClearRedo();
  undoManager->GetUndo().ClearUndo();
}

void Song::NextOperation() {
  undoManager->NextOperation();
  undoManager->GetUndo().Reserved();
}

// --- Selection and save flags ---------------------------------------------------------------

void Song::ClearSelection() { selection->DeselectAll(); }

// Only the note list is searched, so extras and key signatures on the stave stay out. A null stave
// matches the objects that have none. Objects already selected are neither added nor announced
// again.
void Song::SelectOnStave(const std::shared_ptr<Stave>& stave) {
  for (const auto& [key, object] : notelist) {
    auto musicObject = As<MusicObjectImpl>(object);
    if (musicObject && musicObject->GetStave() == stave) selection->Add(musicObject);
  }
}

void Song::DeselectOnStave(const std::shared_ptr<Stave>& stave) {
  for (const auto& [key, object] : notelist) {
    auto musicObject = As<MusicObjectImpl>(object);
    if (musicObject && musicObject->GetStave() == stave) {
      selection->Remove(std::static_pointer_cast<ISelectable>(musicObject));
    }
  }
}

void Song::ClearSaveFlags() {
  for (const auto& track : tracks) track->saveFlag = false;
  for (const auto& stave : staves) stave->saveFlag = false;
}

// Flags are only set here, not cleared, so earlier marks survive unless ClearSaveFlags runs first.
void Song::MarkSelectedTracksAndStaves() {
  for (const auto& track : tracks) {
    if (selection->Contains(static_cast<const ISelectable*>(track.get()))) track->saveFlag = true;
  }
  for (const auto& stave : staves) {
    if (selection->Contains(static_cast<const ISelectable*>(stave.get()))) stave->saveFlag = true;
  }
}

void Song::MarkOfSelection(bool selected, bool ofTracks, bool mark) {
  // One look at the selection for the whole walk, not a search of it per listed object.
  std::unordered_set<const ISelectable*> inSelection;
  inSelection.reserve(selection->Size());
  for (const auto& element : *selection) inSelection.insert(element.get());
  for (const auto& [key, object] : notelist) {
    const auto musicObject = As<MusicObjectImpl>(object);
    // Objects on the wrong side of the selection are skipped; the others write mark to their track
    // or stave. The order of calls matters: for a track with one selected and one unselected note,
    // MarkTracksOfSelected sets the flag and UnmarkTracksOfUnselected then clears it, so running
    // both leaves marked only those tracks whose listed objects are all selected.
    if (!musicObject ||
        inSelection.contains(static_cast<const ISelectable*>(musicObject.get())) != selected) {
      continue;
    }
    if (ofTracks) {
      if (const auto track = musicObject->GetTrack()) track->saveFlag = mark;
    } else if (const auto stave = musicObject->GetStave()) {
      stave->saveFlag = mark;
    }
  }
}

void Song::MarkTracksOfSelected() { MarkOfSelection(true, true, true); }
void Song::UnmarkTracksOfUnselected() { MarkOfSelection(false, true, false); }
void Song::MarkStavesOfSelected() { MarkOfSelection(true, false, true); }
void Song::UnmarkStavesOfUnselected() { MarkOfSelection(false, false, false); }

std::size_t Song::SelectionSize() const { return selection->Size(); }

// --- Ticks ------------------------------------------------------------------------------------

Tick Song::GetEndOfSongTick() const {
  return std::max(GetMusicEndTick(), bl::SongUtils::EndOfSongTick(globalslist));
}

Tick Song::GetMusicEndTick() const {
  // The list keeps its music objects between changes: paging asks this again and again.
  const auto objects = notelist.MusicObjects();
  // Without this return an empty list would give the starting value of the search below instead of
  // 0.
  if (objects->empty()) return 0;
  Tick latest = std::numeric_limits<Tick>::min();
  for (const MusicObjectImpl* musicObject : *objects) {
    latest = std::max(latest, musicObject->GetEndTick());
  }
  return latest;
}

Tick Song::GetLastUsedTick() const {
  // Record and play markers may lie beyond the music: with the last note ending at 1920 and a play
  // range up to 3840, the result is 3840.
  return std::max({GetMusicEndTick(), playMarkers->GetRecordFromTick(),
                   playMarkers->GetRecordToTick(), playMarkers->GetPlayFromTick(),
                   playMarkers->GetPlayToTick()});
}

// Gives no value for a song without music objects in these lists, or with nothing but initial
// clefs. Notes and globals are walked in full for their lowest tick, and the key signature list
// then competes with that result.
std::optional<Tick> Song::GetFirstObjectTick() const {
  std::optional<Tick> first;
  const auto consider = [&first](Tick tick) {
    if (!first || tick < *first) first = tick;
  };
  for (const OrderedObjectList* list : {&notelist, &globalslist}) {
    std::optional<Tick> earliest;
    for (const auto& [key, object] : *list) {
      const auto* musicObject = dynamic_cast<const MusicObjectImpl*>(object.get());
      if (musicObject && (!earliest || musicObject->GetTick() < *earliest)) {
        earliest = musicObject->GetTick();
      }
    }
    if (earliest) consider(*earliest);
  }
  for (const auto& [key, object] : keySiglist) {
    const auto* musicObject = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (!musicObject) continue;
    // Clefs at tick 0 or before do not count. The first other object ends the walk, which relies
    // on the list being in tick order. With a clef at 0, a key signature at 480, notes from 960
    // and no globals, the result is 480.
    const bool initialClef = musicObject->GetObjectType() == static_cast<int>(ObjectType::Clef) &&
                             musicObject->GetTick() <= 0;
    if (!initialClef) {
      consider(musicObject->GetTick());
      break;
    }
  }
  return first;
}

Tick Song::GetSelectionStartTick() const {
  const auto first = selection->FirstByTick();
  // A result of 0 can mean an object at tick 0 as well as no timed object at all.
  return first ? first->GetTick() : 0;
}

// --- Accessors --------------------------------------------------------------------------------

const SongSettings& Song::GetSettings() const { return settings; }
SongSettings& Song::GetSettings() { return settings; }
const OrderedObjectList& Song::GetGlobalsList() const { return globalslist; }
// The non-const accessors hand out the lists themselves. Changes made straight through them bypass
// the announcements and undo records of AddToList and DetachFromList.
OrderedObjectList& Song::GetGlobalsList() { return globalslist; }
const StaveList& Song::GetStaves() const { return staves; }
StaveList& Song::GetStaves() { return staves; }
const TrackList& Song::GetTracks() const { return tracks; }
TrackList& Song::GetTracks() { return tracks; }
std::weak_ptr<Track> Song::GetCurrentTrack() const { return currentTrack; }

void Song::SetCurrentTrack(const std::shared_ptr<Track>& track) {
  // A current track that has been destroyed locks to null, so setting null after that counts as no
  // change and is not announced.
  if (currentTrack.lock() == track) return;
  currentTrack = track;
  notifier->Notify("CurrentTrack", track ? track->GetName() : std::string());
}

std::shared_ptr<Track> Song::CurrentTrack(const ISong& song) {
  return song.GetCurrentTrack().lock();
}

const OrderedObjectList& Song::GetNoteList() const { return notelist; }
OrderedObjectList& Song::GetNoteList() { return notelist; }
const OrderedObjectList& Song::GetExtrasList() const { return extraslist; }
OrderedObjectList& Song::GetExtrasList() { return extraslist; }
const OrderedObjectList& Song::GetKeySigList() const { return keySiglist; }
OrderedObjectList& Song::GetKeySigList() { return keySiglist; }
const TextList& Song::GetTextList() const { return textlist; }
TextList& Song::GetTextList() { return textlist; }
const ISelectList& Song::GetSelectList() const { return *selection; }
ISelectList& Song::GetSelectList() { return *selection; }
Tick Song::GetCrotchetDuration() const { return crotchetDuration; }
IPlayMarkers& Song::GetPlayMarkers() const { return *playMarkers; }
IQVContext* Song::GetContext() const { return context; }

// --- Selecting --------------------------------------------------------------------------------

void Song::SelectAll() { SongSelector::SelectAll(*this); }

void Song::SelectSpecial(Tick tickFrom, Tick tickTo, int pitchFrom, int pitchTo,
                         const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                         int extra1, int extra2) {
  // The criteria are filled by position, so the arguments must follow the field order of
  // SelectCriteria. Two swapped integers would still compile.
  SongSelector::SelectSpecial(
      *this, SelectCriteria{tickFrom, tickTo, pitchFrom, pitchTo, track, stave, extra1, extra2});
}

// --- Counts -----------------------------------------------------------------------------------

namespace {

constexpr std::array kPlayableKinds{
    ObjectType::Note,       ObjectType::Event,      ObjectType::ChannelPressure,
    ObjectType::PitchWheel, ObjectType::AfterTouch, ObjectType::SysEx};

// This grouping and the one below must agree with the lists the objects are filed in, or
// CountObjects would look in the wrong list.
bool IsKeySigListKind(int objectType) {
  return objectType == static_cast<int>(ObjectType::KeySig) ||
         objectType == static_cast<int>(ObjectType::Clef);
}

bool IsGlobalsListKind(int objectType) {
  return objectType == static_cast<int>(ObjectType::TimeSig) ||
         objectType == static_cast<int>(ObjectType::Tempo) ||
         objectType == static_cast<int>(ObjectType::Pad) ||
         objectType == static_cast<int>(ObjectType::Space);
}

std::int64_t CountPlayable(const OrderedObjectList& notes, const std::shared_ptr<Stave>& stave,
                           const std::shared_ptr<Track>& track) {
  std::int64_t count = 0;
  for (const ObjectType kind : kPlayableKinds) {
    // An object has one type, so adding up the counts of the six kinds cannot count it twice.
    count += bl::ObjectListUtils::CountOfType(notes, static_cast<int>(kind), stave, track);
  }
  return count;
}

}  // namespace

// Notes and extras are added together. Clefs, key signatures and texts on the stave are not part
// of the number.
std::int64_t Song::CountOnStave(const std::shared_ptr<Stave>& stave) const {
  return bl::ObjectListUtils::CountOnStave(notelist, stave) +
         bl::ObjectListUtils::CountOnStave(extraslist, stave);
}

std::int64_t Song::CountOnTrack(const std::shared_ptr<Track>& track) const {
  return bl::ObjectListUtils::CountOnTrack(notelist, track) +
         bl::ObjectListUtils::CountOnTrack(extraslist, track);
}

std::int64_t Song::CountObjects(int objectType, const std::shared_ptr<Stave>& stave,
                                const std::shared_ptr<Track>& track) const {
  using bl::ObjectListUtils::CountOfType;
  // The stave and track arguments are ignored for staves, tracks and texts, which are counted for
  // the whole song.
  if (objectType == static_cast<int>(ObjectType::Stave)) return std::ssize(staves);
  if (objectType == static_cast<int>(ObjectType::Track)) return std::ssize(tracks);
  if (objectType == static_cast<int>(ObjectType::Text)) return std::ssize(textlist);
  if (IsKeySigListKind(objectType)) return CountOfType(keySiglist, objectType, stave, track);
  if (IsGlobalsListKind(objectType)) return CountOfType(globalslist, objectType, stave, track);
  // Types outside the groups above may be in either list, so both counts are added.
  return CountOfType(extraslist, objectType, stave, track) +
         CountOfType(notelist, objectType, stave, track);
}

std::int64_t Song::CountPlayableOnStave(const std::shared_ptr<Stave>& stave) const {
  // Null is passed for the track, so the stave is the only restriction; CountPlayableOnTrack does
  // the reverse. Extras are not searched by either.
  return CountPlayable(notelist, stave, nullptr);
}

std::int64_t Song::CountPlayableOnTrack(const std::shared_ptr<Track>& track) const {
  return CountPlayable(notelist, nullptr, track);
}

}  // namespace qv
