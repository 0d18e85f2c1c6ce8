/*
 * Holds one track's settings and carries each change through undo and notification. The setters go
 * through Change, which checks the editable flag and the old value, lets BuildUndoObject register
 * a snapshot, then assigns and announces. Undo hands such a snapshot back to RestoreUndoData,
 * which copies it into the live track. lastOpCount ties these together: it holds the operation
 * that last recorded the track, so one operation stores one snapshot. Selecting and deselecting
 * the track's objects shares one walk over the song's note and extras lists.
 */
#include "qvcore/model/track.h"

#include <fmt/format.h>

#include <typeinfo>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/recordpatch.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

// The id signal on which the track palette refreshes its list.
constexpr int kTrackListChangedSignal = 1;

std::string BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

Track::Track(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::string name, std::int32_t channel, std::int32_t patch,
             std::string instrumentName, std::uint32_t colour, std::uint8_t status,
             std::int32_t velocity, ObjectAttributes attributes, std::int16_t pitchOffset)
    : context(context),
      song(std::move(song)),
      notifier(notifier),
      undoManager(undoManager),
      attributes(attributes),
      channel(channel),
      patch(patch),
      pitchOffset(pitchOffset),
      colour(colour),
      status(status),
      velocity(velocity),
      velocityToPlay(velocity),
      name(std::move(name)),
      instrumentName(std::move(instrumentName)) {}

// The shared_from_this base is built fresh, because the copy gets an owner of its own. Members
// left out of the list take their in-class values, so lastOpCount is -1 and isExtendedMidi 0. A
// new field that undo should bring back must be added both here and in CopyFrom.
Track::Track(const Track& other)
    : std::enable_shared_from_this<Track>(),
      IUndoable(),
      IPersistable(),
      ISelectable(),
      context(other.context),
      song(other.song),
      notifier(other.notifier),
      undoManager(other.undoManager),
      id(other.id),
      attributes(other.attributes),
      channel(other.channel),
      patch(other.patch),
      pitchOffset(other.pitchOffset),
      colour(other.colour),
      status(other.status),
      velocity(other.velocity),
      velocityToPlay(other.velocityToPlay),
      name(other.name),
      instrumentName(other.instrumentName) {}

std::shared_ptr<IUndoable> Track::Clone() const { return std::make_shared<Track>(*this); }

int Track::GetObjectClass() const { return static_cast<int>(ObjectClass::Track); }
// Every track gives the same key, so it can't tell two tracks apart; HasSameId does that by id.
OrderKey Track::GetOrderKey() const { return 1; }
bool Track::HasSameId(const IPersistable& other) const { return other.GetId() == id; }
std::uint64_t Track::GetId() const { return id; }
// Sets the id directly, with no undo record and no announcement. BuildUndoObject records nothing
// while the id is 0.
void Track::SetId(std::uint64_t newId) { id = newId; }
std::int64_t Track::GetLastOpCount() const { return lastOpCount; }

// Only tells the listeners; the track itself is not changed or removed from any list here.
void Track::AnnounceDeleted() const { Announce(ActionType::Deleted); }

void Track::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // A null snapshot or one of another type copies nothing and sends no signal, but the operation
  // count below is still reset.
  if (auto track = std::dynamic_pointer_cast<Track>(snapshot)) {
    CopyFrom(*track);
    notifier->Notify(kTrackListChangedSignal);
  }
  // This must follow CopyFrom, which overwrites lastOpCount with the snapshot's. One less than the
  // current operation makes the track count as unchanged in it: in operation 7 it becomes 6, so
  // the next change registers a new snapshot.
  lastOpCount = undoManager->GetOperation() - 1;
}

bool Track::ChangedInOperation(int operation) const { return lastOpCount == operation; }

void Track::CopyFrom(const IPersistable& source) {
  // The cast comes before any assignment, so a source of the wrong type throws and leaves this
  // track as it was.
  const auto& other = dynamic_cast<const Track&>(source);
  id = other.GetId();
  // Unlike the copy constructor, this takes over the operation count too. useFlag, saveFlag and
  // isExtendedMidi are not copied and keep this track's values.
  lastOpCount = other.GetLastOpCount();
  attributes = other.attributes;
  context = other.context;
  song = other.song;
  notifier = other.notifier;
  undoManager = other.undoManager;
  channel = other.channel;
  patch = other.patch;
  pitchOffset = other.pitchOffset;
  colour = other.colour;
  status = other.status;
  velocity = other.velocity;
  velocityToPlay = other.velocityToPlay;
  if (&other != this) {
    name = other.name;
    instrumentName = other.instrumentName;
  }
  // Sent last, so listeners see the complete new state. By now the notifier is the source's, and a
  // track copied onto itself is announced as well.
  Announce(ActionType::Changed);
}

int Track::GetListType() const { return static_cast<int>(ListType::Tracks); }
int Track::GetObjectType() const { return static_cast<int>(ObjectType::Track); }
std::string Track::GetClassName() const { return "track"; }
std::string Track::GetTypeName() const { return "Track"; }

std::map<std::string, std::string> Track::GetProperties() const {
  return {
      {"id", fmt::format("{}", id)},
      {"lastOpCount", fmt::format("{}", static_cast<std::uint64_t>(lastOpCount))},
      {"accidental", std::string(AccidentalName(attributes.accidental))},
      {"isVisible", BoolText(attributes.isVisible)},
      {"isPrintable", BoolText(attributes.isPrintable)},
      {"isEditable", BoolText(attributes.isEditable)},
      {"useFlag", fmt::format("{}", useFlag)},
      {"channel", fmt::format("{}", channel)},
      {"patch", fmt::format("{}", patch)},
      {"pitchOffset", fmt::format("{}", pitchOffset)},
      {"colour", fmt::format("{}", static_cast<std::int32_t>(colour))},
      {"status", fmt::format("{}", status)},
      {"velocity", fmt::format("{}", velocity)},
      {"velocityToPlay", fmt::format("{}", velocityToPlay)},
      {"name", name},
      {"instrumentName", instrumentName},
      {"isExtendedMidi", fmt::format("{}", isExtendedMidi)},
      {"saveFlag", BoolText(saveFlag)},
  };
}

std::uint32_t Track::GetColour(graphics::OutputDeviceType device) const {
  const bool printed = device == graphics::OutputDeviceType::Printer ||
                       device == graphics::OutputDeviceType::Metafile;
  // Read at each call, so switching the flag takes effect without touching the stored colour. The
  // context is needed for every device, screens included.
  const bool allBlack = context->GetControlFlags().allColoursToBlack;
  return printed && allBlack ? kOpaqueBlack : colour;
}

// Writes the field directly, so the editable flag doesn't hold it back. Each call maps the current
// value again: a second call would translate a patch that is already translated.
void Track::TranslatePatch() {
  const RecordPatchMap& map = context->GetRecordPatchMap();
  if (patch < 0 || static_cast<std::size_t>(patch) >= map.size()) return;
  patch = map[static_cast<std::size_t>(patch)].patch;
}

void Track::AddToReadout(SelectionReadout&) const {}
bool Track::IsTuplet() const { return false; }

// Calls the step with the song's selection and each music object that belongs to this track, first
// from the note list, then from the extras. Without a song it does nothing. The step runs in the
// middle of the iteration, so it must not add to or remove from those two lists.
template <typename Step>
void Track::ForEachOwnObject(Step step) {
  const auto locked = LockSongOrLog(song);
  if (!locked) return;
  const auto walk = [&](const OrderedObjectList& list, const char* listName) {
    for (const auto& [key, object] : list) {
      auto musicObject = std::dynamic_pointer_cast<MusicObjectImpl>(object);
      // An object of another type is logged and passed over, and the walk goes on with the next
      // one.
      if (!musicObject) {
        QV_LOG_INFO("error casting object of {} to MusicObjectImpl in {}",
                    typeid(std::shared_ptr<IPersistable>).name(), listName);
        continue;
      }
      // Ownership is decided by address, not by id, so a snapshot with the same id owns none of
      // these objects. An object without a track is skipped too.
      if (musicObject->GetTrack().get() == this) step(locked->GetSelectList(), musicObject);
    }
  };
  walk(locked->GetNoteList(), "notelist");
  walk(locked->GetExtrasList(), "extraslist");
}

void Track::SelectAttached() {
  ForEachOwnObject([](ISelectList& selection, const auto& object) { selection.Add(object); });
}

void Track::DeselectNote() {
  ForEachOwnObject([](ISelectList& selection, const auto& object) { selection.Remove(object); });
}

void Track::BuildUndoObject() {
  // No snapshot is taken without a song, with undo switched off, for a track with id 0, or when
  // this operation already has one.
  if (!LockSongOrLog(song)) return;
  const int operation = undoManager->GetOperation();
  if (!undoManager->IsEnabled() || id == 0 || ChangedInOperation(operation)) return;
  // Clone copies the current values, so this must run before the field is changed.
  // shared_from_this needs the track to be held by a shared_ptr and throws otherwise.
  undoManager->GetUndo().Register(shared_from_this(), Clone(), "");
  // In operation 12 the first setter registers a snapshot and stores 12 here; a second setter then
  // finds 12 and adds none, so undo goes back to the state before both.
  lastOpCount = operation;
}

// The order matters: an unchanged value leaves no undo entry and no announcement, the snapshot is
// taken before the assignment, and listeners are told after it. The change goes through even when
// BuildUndoObject records nothing.
template <typename T>
void Track::Change(T& field, const T& value, bool needsEditable) {
  if (needsEditable && !attributes.isEditable) return;
  if (field == value) return;
  BuildUndoObject();
  field = value;
  Announce(ActionType::Changed);
}

void Track::Announce(ActionType action) const {
  // Track has several bases; the cast passes the IPersistable part to the notifier.
  notifier->Notify(action, static_cast<const IPersistable*>(this));
}

void Track::SetChannel(std::int32_t value) { Change(channel, value, true); }
void Track::SetPatch(std::int32_t value) { Change(patch, value, true); }
void Track::SetPitchOffset(std::int16_t value) { Change(pitchOffset, value, true); }
void Track::SetColour(std::uint32_t value) { Change(colour, value, true); }
// Leaves velocityToPlay alone. The two are equal after construction and are then set separately.
void Track::SetVelocity(std::int32_t value) { Change(velocity, value, true); }
void Track::SetVelocityToPlay(std::int32_t value) { Change(velocityToPlay, value, true); }
void Track::SetName(const std::string& value) { Change(name, value, true); }
void Track::SetInstrumentName(const std::string& value) { Change(instrumentName, value, true); }
// Doesn't ask for an editable track, since otherwise a locked one could not be unlocked again.
void Track::SetEditable(bool value) { Change(attributes.isEditable, value, false); }
void Track::SetPrintable(bool value) { Change(attributes.isPrintable, value, false); }
// The flag is stored the other way round: hiding writes false to isVisible, and Change compares
// that inverted value with the old one.
void Track::SetHidden(bool hidden) { Change(attributes.isVisible, !hidden, false); }

// Creates the track inside a shared_ptr, as BuildUndoObject requires. Its id is still 0, so
// changes made before SetId are announced but not recorded for undo.
std::shared_ptr<Track> MakeTrack(IQVContext* context, std::weak_ptr<ISong> song,
                                 INotifier* notifier, IUndoManager* undoManager, std::string name,
                                 std::int32_t channel, std::int32_t patch,
                                 std::string instrumentName, std::uint32_t colour,
                                 std::uint8_t status, std::int32_t velocity,
                                 ObjectAttributes attributes, std::int16_t pitchOffset) {
  return std::make_shared<Track>(context, std::move(song), notifier, undoManager, std::move(name),
                                 channel, patch, std::move(instrumentName), colour, status,
                                 velocity, attributes, pitchOffset);
}

}  // namespace qv
