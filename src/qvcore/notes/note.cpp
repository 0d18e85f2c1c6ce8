/*
 * Implements the musical note object: creation, value edits, undo snapshots, and the queries for
 * pitch, beaming and note value. An edit runs in a fixed order: refuse a locked track or an
 * unchanged value, take a snapshot through BuildUndoObject, store, then announce the change. That
 * order is needed because the snapshot is a copy of the note as it stands when taken.
 * RestoreUndoData later copies such a snapshot back through CopyFrom. Aftertouch, accidental
 * offset and last edit error sit in a separate extras block, which is released once they are back
 * at their defaults. Queries that need the song lock it first and have an answer ready for when it
 * is gone.
 */
#include "qvcore/notes/note.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/poolallocator.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/restoreundoscopeexit.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/integertext.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/notes/velocitytext.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

constexpr int kNoteDrawOrder = 10;

}  // namespace

Note::Note(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, NoteFields fields)
    : BaseNoteImpl(context, std::move(song), notifier, undoManager, std::move(fields.track),
                   std::move(fields.stave), fields.tick, fields.pitch,
                   static_cast<int>(ObjectType::Note), fields.attributes, fields.tripletFlag,
                   fields.graceType, fields.playTickOffset, fields.playDurationTickOffset,
                   fields.xAdjust, std::move(fields.links), fields.isTailHidden, kNoteOnStatus,
                   fields.channel),
      duration_(fields.duration),
      velocity_(fields.velocity),
      patch_(fields.patch),
      orientation_(fields.orientation),
      headType_(fields.headType),
      accent_(fields.accent),
      isHeadFlipped_(fields.isHeadFlipped),
      showAccidental_(fields.showAccidental) {
  // The base initialiser has moved only track, stave and links out of `fields`, so the aftertouch
  // list is still intact here. A note with no points and a zero offset returns before the extras
  // are opened for editing.
  if (fields.afterTouches.empty() && fields.accidentalOffset == 0) return;
  Extras& extras = extras_.Edit();
  extras.afterTouches = std::move(fields.afterTouches);
  extras.accidentalOffset = fields.accidentalOffset;
}

int Note::GetObjectClass() const { return static_cast<int>(ObjectClass::Note); }

const Note* Note::Of(const MusicObjectImpl* object) {
  // The null test must come first: typeid of a dereferenced null pointer throws std::bad_typeid.
  return object != nullptr && typeid(*object) == typeid(Note) ? static_cast<const Note*>(object)
                                                              : nullptr;
}
std::string Note::GetClassName() const { return "Note"; }
std::string Note::GetTypeName() const { return "Note"; }

std::map<std::string, std::string> Note::GetProperties() const {
  // try_emplace keeps an entry that already exists, so a base property wins over a note property
  // of the same name. Likewise, of two aftertouch points at tick 240 with pressures 50 and 70,
  // only "240" = "50" is listed.
  auto properties = MusicObjectImpl::GetProperties();
  properties.try_emplace("duration", fmt::format("{0}", duration_));
  properties.try_emplace("velocity", fmt::format("{}", velocity_));
  properties.try_emplace("patch", fmt::format("{}", patch_));
  properties.try_emplace("orientation", OrientationName(orientation_));
  properties.try_emplace("isHeadFlipped", FlagText(isHeadFlipped_));
  properties.try_emplace("headType", HeadTypeName(headType_));
  properties.try_emplace("accent", ArticulationName(accent_));
  properties.try_emplace("showAccidental", FlagText(showAccidental_));
  properties.try_emplace("accidentalOffset", fmt::format("{}", GetAccidentalOffset()));
  for (const AfterTouch& point : GetAfterTouches()) {
    properties.try_emplace(fmt::format("{0}", point.GetTick()),
                           fmt::format("{}", point.GetPressure()));
  }
  return properties;
}

void Note::BuildUndoObject() {
  IUndoManager* undo = GetUndoManager();
  if (!undo || !undo->IsEnabled() || GetId() == 0) return;
  if (!LockSong(kUnableToLockSong)) return;
  // A second snapshot in the same operation would record a half-edited note. MoveBy relies on
  // this: its setters may ask for a snapshot again after the pitch has changed, and the first one
  // still holds the starting state.
  if (ChangedInOperation(undo->GetOperation())) return;
  RecordUndoSnapshot(Clone());
}

Tick Note::AdjustTick(Tick proposed) const { return proposed; }
int Note::GetDrawOrder() const { return kNoteDrawOrder; }
bool Note::AffectsLayout() const { return true; }
// A note at tick 480 with duration 240 ends at 720, the tick at which a note following without a
// gap starts.
Tick Note::GetEndTick() const { return GetTick() + duration_; }
int Note::GetOrientation() const { return static_cast<int>(orientation_); }
bool Note::IsAttachable() const { return true; }
bool Note::IsNote() const { return true; }
bool Note::IsPlayable() const { return true; }

// Unset links are null entries and are skipped. `except` is compared by identity, so an object
// that makes the change itself can keep from being announced again.
void Note::AnnounceAttachedChanged(const ITieable* except) const {
  const Links& links = GetLinks();
  const MusicObjectImpl* attached[] = {
      links.beam.get(),      links.tieLeft.get(),    links.tieRight.get(),   links.slurLeft.get(),
      links.slurRight.get(), links.tupletLeft.get(), links.tupletRight.get()};
  for (const MusicObjectImpl* object : attached) {
    if (object && static_cast<const ITieable*>(object) != except) object->AnnounceChanged();
  }
}

// Snapshots come by the hundred thousand in a whole-song edit: from the pool of notes.
std::shared_ptr<IUndoable> Note::Clone() const {
  return std::allocate_shared<Note>(PoolAllocator<Note>{}, *this);
}

void Note::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  if (const auto other = std::dynamic_pointer_cast<Note>(snapshot)) {
    // Built before CopyFrom, while the note still has its present track to compare with the
    // snapshot's, and destroyed at the closing brace, so the note is filed again only after the
    // restored values are in place.
    const RestoreUndoScopeExit refile(song, *this, other->GetTrack());
    CopyFrom(*other);
    MarkRestored();
  }
  // Stands after the inner block, so the note is already refiled when its beam, ties, slurs and
  // tuplets are told to update.
  if (GetUndoManager()->IsUndoing()) AnnounceAttachedChanged(this);
}

void Note::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // The source must be a Note; the reference cast throws std::bad_cast for another type.
  const auto& other = dynamic_cast<const Note&>(source);
  CopyChannelFrom(other);
  duration_ = other.duration_;
  velocity_ = other.velocity_;
  patch_ = other.patch_;
  orientation_ = other.orientation_;
  isHeadFlipped_ = other.isHeadFlipped_;
  headType_ = other.headType_;
  accent_ = other.accent_;
  showAccidental_ = other.showAccidental_;
  if (&other == this) return;
  // Everything but this note's own last edit error.
  auto lastEditError = extras_.Get().lastEditError;
  // Replaces the whole block, including the source's edit error, which is why this note's own
  // error was saved first and is put back below.
  extras_ = other.extras_;
  // With no block taken over and no error to keep, there is nothing to write, and opening the
  // extras for editing is avoided.
  if (!extras_.IsHeld() && !lastEditError) return;
  extras_.Edit().lastEditError = std::move(lastEditError);
  // If the source's error was its only extra, the block holds nothing but defaults once that error
  // is overwritten, so it is let go.
  ReleaseDefaultExtras();
}

int Note::GetDrawnOrientation() const {
  if (const auto& beam = GetLinks().beam) return beam->GetOrientation();
  return static_cast<int>(orientation_);
}

int Note::GetBeamCount() const { return GetBeamCount(true); }

// Counts from the written value nearest to the duration, not from raw ticks, so the choice of
// table can alter the result for durations near a double-dotted value.
int Note::GetBeamCount(bool allowDoubleDots) const {
  return BeamCountForNoteType(GetNoteTypeFromDuration(duration_, allowDoubleDots).noteType);
}

bool Note::CanBeam() const {
  const auto song = LockSong(kLockSongFailed);
  // The comparison is strict: with a crotchet of 480 ticks, a dotted quaver of 360 can be beamed
  // and a note of 480 cannot.
  return song && duration_ < song->GetCrotchetDuration();
}

int Note::GetMidiPitch() const {
  if (const auto song = LockSong(kLockSongFailed)) return SoundingKeys::KeyOfNote(*song, *this);
  // Without a song there is no key signature to look up, so C major is used and the note's own
  // pitch and accidental decide the key.
  return PitchUtils::MidiPitchForNotePitch(bl::KeySigUtils::kCMajor,
                                           NotePitch{GetPitch(), GetAccidental()});
}

Expected<int> Note::GetY(graphics::OutputDeviceType device) const {
  const auto position = GetContext()->GetPageMeasure().CalcPosition(
      device, GetTick(), GetPitch(), GetStave(), RuleMarkType::AnyLast, true);
  if (!position) return std::unexpected(position.error());
  return position->y;
}

template <typename T>
void Note::SetField(T& field, const T& value) {
  // Setting velocity 64 on a note that already has 64 leaves neither an undo snapshot nor an
  // announcement, so callers may set values without comparing first.
  if (IsLockedByTrack() || field == value) return;
  BuildUndoObject();
  field = value;
  AnnounceChanged();
}

// Stores the value as given. The limit of 0..127 is applied by the callers that work the velocity
// out, such as VelocityFromText.
void Note::SetVelocityValue(std::uint16_t velocity) { SetField(velocity_, velocity); }
void Note::SetPatch(std::uint16_t patch) { SetField(patch_, patch); }
void Note::SetOrientation(Orientation orientation) { SetField(orientation_, orientation); }
void Note::SetHeadFlipped(bool flipped) { SetField(isHeadFlipped_, flipped); }
void Note::SetHeadType(HeadType headType) { SetField(headType_, headType); }
void Note::SetAccent(Articulation accent) { SetField(accent_, accent); }
void Note::SetShowAccidental(bool show) { SetField(showAccidental_, show); }

void Note::ShowAccidentalKeepingKeys(bool show) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const SoundingKeys sounding(*song, song->GetCrotchetDuration(),
                              bl::TimeSigUtils::DefaultMeter(GetContext()));
  const auto bar = sounding.SpanOf(GetTick());
  // The sounding keys of this stave and bar must be measured before the accidental changes.
  // Measured afterwards, they would already include the change, and Keep would have nothing to
  // restore the later notes to.
  const auto keys =
      sounding.Within(sounding.Measure(bar.start, bar.next), {{GetStave().get(), bar.bar}});
  SetShowAccidental(show);
  if (const int changed = sounding.Keep(keys, bar.start, bar.next); changed > 0) {
    QV_LOG_DEBUG("{} notes given the accidental of their key", changed);
  }
}
void Note::SetAccidentalOffset(int offset) {
  if (IsLockedByTrack() || offset == GetAccidentalOffset()) return;
  BuildUndoObject();
  // Does not go through SetField because the value lives in the extras block. Setting the offset
  // back to 0 lets ReleaseDefaultExtras drop the block, provided there are no aftertouch points
  // and no edit error.
  extras_.Edit().accidentalOffset = offset;
  ReleaseDefaultExtras();
  AnnounceChanged();
}

void Note::SetAfterTouch(const AfterTouchList& points) {
  if (IsLockedByTrack() || SameAfterTouches(points, GetAfterTouches())) return;
  BuildUndoObject();
  // The copy is finished before the extras are touched, so if copying throws, the old points stay
  // in place.
  AfterTouchList taken = points;
  extras_.Edit().afterTouches = std::move(taken);
  ReleaseDefaultExtras();
  AnnounceChanged();
}

bool Note::UsesVariableVelocity() const {
  return GetContext()->GetControlFlags().useVariableVelocity;
}

Expected<std::int32_t> Note::VelocityFromText(std::string_view text) const {
  if (UsesVariableVelocity()) {
    const auto song = LockSong(kLockSongFailed);
    if (!song) return std::unexpected(Error::Make(std::string(kLockSongFailed)));
    const auto [hi, lo] = song->GetSelectList().TickSpan();
    return ApplyVelocityText(ParseVelocityText(text), velocity_, GetTick(), lo, hi);
  }
  const bool relative = StartsWithSign(text);
  // The sign is cut off before the number is read and applied afterwards. On a note of velocity
  // 64, "+10" gives 74, "-5" gives 59 and plain "10" gives 10.
  const auto number = StoiText(relative ? text.substr(1) : text);
  if (!number) return std::unexpected(number.error());
  std::int64_t velocity = *number;
  if (relative) velocity = velocity_ + (text.front() == '-' ? -velocity : velocity);
  // The sum is made in 64 bits, so a very large number ends at a limit instead of overflowing:
  // velocity 100 with "+100" makes 200 and is stored as 127.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(velocity, 0, kMaxVelocity));
}

Expected<void> Note::SetVelocity(std::string_view text) {
  // An empty text means no change and counts as success, unlike a text that holds no number.
  if (text.empty()) return {};
  const auto velocity = VelocityFromText(text);
  if (!velocity) return std::unexpected(velocity.error());
  SetVelocityValue(static_cast<std::uint16_t>(*velocity));
  return {};
}

void Note::MoveBy(const NoteMove& move) {
  // Taken ahead of the setters so that pitch, stave and tick are undone together. Pitch and tick
  // are offsets from the present values, while the stave is the destination itself.
  BuildUndoObject();
  SetPitch(GetPitch() + move.pitchOffset);
  SetStave(move.stave);
  SetBeatAndFixTiesAndBeams(GetTick() + move.tickOffset);
  AnnounceChanged();
}

DottedNoteType Note::GetNoteTypeFromDuration(Tick duration, bool allowDoubleDots) const {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return {};
  const DurationTable& table =
      allowDoubleDots ? GetDoubleDottedDurationTable() : GetDottedDurationTable();
  // Ticks have a meaning only against the song's crotchet: 240 ticks are a quaver when the
  // crotchet is 480 and a crotchet when it is 240. At 480, a dotted crotchet is 720 and a
  // double-dotted one 840.
  return FindNoteTypeForDuration(table, song->GetCrotchetDuration(), duration);
}

void Note::MakeRoomAmong(const ISong& song) {
  const auto [first, last] = song.GetNoteList().equal_range(GetOrderKey());
  for (auto it = first; it != last; ++it) {
    const auto* other = dynamic_cast<const Note*>(it->second.get());
    // The note may already be in the list, so it has to skip itself. The first other note found on
    // the same stave decides the side, and the search stops there.
    if (other == nullptr || other == this || other->GetStave() != GetStave()) continue;
    // Its sign stands with the chord's, left of both heads.
    SetHeadFlipped(!other->IsHeadFlipped());
    return;
  }
}

bool Note::RepeatsOneIn(const ISong& song) const {
  const auto [first, last] = song.GetNoteList().equal_range(GetOrderKey());
  for (auto it = first; it != last; ++it) {
    const auto* other = dynamic_cast<const Note*>(it->second.get());
    // The order key only narrows the search; tick and pitch are compared again with the remaining
    // fields. Velocity, patch and head shape are not compared, so two notes differing only in
    // loudness still count as a repeat.
    if (other != nullptr && other != this && other->GetTick() == GetTick() &&
        other->GetPitch() == GetPitch() && other->GetAccidental() == GetAccidental() &&
        other->GetDuration() == GetDuration() && other->GetStave() == GetStave() &&
        other->GetTrack() == GetTrack()) {
      return true;
    }
  }
  return false;
}

std::shared_ptr<Note> MakeNote(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                               IUndoManager* undoManager, NoteFields fields) {
  // Uses the same pool allocator type as Clone, so new notes and undo snapshots are allocated
  // alike.
  return std::allocate_shared<Note>(PoolAllocator<Note>{}, context, std::move(song), notifier,
                                    undoManager, std::move(fields));
}

std::shared_ptr<Note> MakePaletteNote(IQVContext* context, std::weak_ptr<ISong> song,
                                      INotifier* notifier, IUndoManager* undoManager, Tick duration,
                                      Orientation orientation, bool isHeadFlipped,
                                      HeadType headType, Articulation accent,
                                      AccidentalCode accidental) {
  NoteFields fields;
  fields.duration = duration;
  // Clamped while still an int, because narrowing first would wrap: a preference of -1 would
  // become 65535 instead of 0.
  fields.velocity = static_cast<std::uint16_t>(
      std::clamp(context->GetControlFlags().defaultNoteVelocity, 0, Note::kMaxVelocity));
  fields.orientation = orientation;
  fields.isHeadFlipped = isHeadFlipped;
  fields.headType = headType;
  fields.accent = accent;
  fields.attributes.accidental = accidental;
  return MakeNote(context, std::move(song), notifier, undoManager, std::move(fields));
}

}  // namespace qv
