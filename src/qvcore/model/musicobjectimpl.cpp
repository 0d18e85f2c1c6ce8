/*
 * Implements the behaviour music objects have in common: reading and changing their properties,
 * following ties, applying dialog edits and testing the selection. Most setters run in one order:
 * stop if the track is locked or nothing changes, call BuildUndoObject, store, announce. Tick and
 * pitch make up the order key, so SetTick and SetPitch go through StoreTickOrPitch, which refiles
 * a listed object. Links to the song, stave and track are weak and live in a services block that
 * is replaced as a whole, while connectors and offsets live in rare_. RecordUndoSnapshot registers
 * a snapshot once per operation, with lastOpCount_ as the marker.
 */
#include "qvcore/model/musicobjectimpl.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <unordered_set>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/barbeattick.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/rounding.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/globalsindex.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/largedeleteflag.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/parseposition.h"
#include "qvcore/model/placementchanges.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// A dialog field holding this text leaves the matching property of each object as it is.
constexpr std::string_view kMultiple = "[multiple]";
constexpr std::string_view kUnknown = "<unknown>";
std::string GraceTypeText(int graceType) {
  switch (graceType) {
    case MusicObjectImpl::kNormalNote:
      return "NormalNote";
    case MusicObjectImpl::kGraceNote:
      return "GraceNote";
    default:
      return {};
  }
}

// Gives the id of a linked object as text, or the unknown marker for an empty link, so
// GetProperties need not test its seven links one by one.
template <typename T>
std::string IdText(const std::shared_ptr<T>& link) {
  return link ? fmt::format("{}", link->GetId()) : std::string(kUnknown);
}

// Strict decimal reading of a typed number: optional spaces, one optional sign, digits and
// nothing else. "x", "2x" and numbers beyond 32 bits are errors.
Expected<int> ReadTypedNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus sign, so the plus has to go first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    return std::unexpected(Error::Make(fmt::format("number out of range: \"{}\"", text)));
  }
  // The end test catches trailing text: "2x" parses as 2 but stops at the x. An empty text fails
  // with an error code of its own.
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::unexpected(Error::Make(fmt::format("not a number: \"{}\"", text)));
  }
  return value;
}

struct BeatAndTick {
  int beat = 0;
  int tick = 0;
};

// "" -> 0:0, "t" -> 0:t, "b:t" -> b:t with an empty tick giving 0.
Expected<BeatAndTick> ReadBeatText(std::string_view text) {
  if (text.empty()) return BeatAndTick{};
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    auto tick = ReadTypedNumber(text);
    if (!tick) return std::unexpected(tick.error());
    return BeatAndTick{.beat = 0, .tick = *tick};
  }
  // An empty beat is an error although an empty tick is not: ":5" is refused, while "2:" gives
  // beat 2, tick 0. A second colon ends up in the tick text and is refused there.
  auto beat = ReadTypedNumber(text.substr(0, colon));
  if (!beat) return std::unexpected(beat.error());
  const auto tickText = text.substr(colon + 1);
  if (tickText.empty()) return BeatAndTick{.beat = *beat, .tick = 0};
  auto tick = ReadTypedNumber(tickText);
  if (!tick) return std::unexpected(tick.error());
  return BeatAndTick{.beat = *beat, .tick = *tick};
}

// The first match in list order wins when two names differ only in ASCII case. Empty entries are
// skipped, and a null result means that no stave has the name.
std::shared_ptr<Stave> FindStaveByName(const StaveList& staves, std::string_view name) {
  for (const auto& stave : staves) {
    if (stave && EqualsIgnoringAsciiCase(stave->GetName(), name)) return stave;
  }
  return nullptr;
}

bool UsesMidiForNoteComparison(const IQVContext* context) {
  return context->GetControlFlags().useMidiForNoteComparison;
}

// Reports that the object stands somewhere else now. Call it after the tick or stave has been
// stored.
void CountPlacementChangeOf(const MusicObjectImpl& object) {
  CountPlacementChange(static_cast<const IPersistable*>(&object), GlobalsIndex::Indexes(object));
}

}  // namespace

// Lenient counterpart of ReadTypedNumber: it reads digits up to the first other character and
// reports no error. "12x" gives 12; "x", an empty text and a number outside 32 bits give 0. Spaces
// are not skipped, so " 5" gives 0 as well.
std::int32_t StringToInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  // The limit is 2147483648, one more than the largest 32-bit value, because the smallest one has
  // that magnitude. "-2147483648" is therefore read in full, while the same digits without the
  // minus give 0.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps value far inside 64 bits, however many digits follow.
    if (value > kLimit) return 0;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return value == kLimit ? 0 : static_cast<std::int32_t>(value);
}

// Stores the given values directly: no undo record, no announcement and no filing in a list.
MusicObjectImpl::MusicObjectImpl(IQVContext* context, std::weak_ptr<ISong> song,
                                 INotifier* notifier, IUndoManager* undoManager,
                                 std::weak_ptr<Track> track, std::weak_ptr<Stave> stave, Tick tick,
                                 int pitch, int objectType, ObjectAttributes attributes,
                                 int tripletFlag, int graceType, Tick playTickOffset,
                                 Tick playDurationTickOffset, int xAdjust, Links links,
                                 bool isTailHidden)
    : services_(ObjectServices{context, notifier, undoManager, std::move(song), std::move(track),
                               std::move(stave)}),
      tick_(tick),
      pitch_(pitch),
      objectType_(objectType),
      accidental_(attributes.accidental),
      graceType_(static_cast<std::int8_t>(graceType)),
      isVisible_(attributes.isVisible),
      isPrintable_(attributes.isPrintable),
      isEditable_(attributes.isEditable),
      isTailHidden_(isTailHidden) {
  // rare_ is edited only when a connector, offset, adjustment or triplet flag differs from its
  // default; for a plain object it stays as it was initialised.
  RareFields rare{std::move(links), playTickOffset, playDurationTickOffset, xAdjust, tripletFlag};
  if (!rare.IsDefault()) rare_.Edit() = std::move(rare);
}

// The shared-from-this link starts empty in the copy: it belongs to the new shared pointer.
MusicObjectImpl::MusicObjectImpl(const MusicObjectImpl& other)
    : std::enable_shared_from_this<MusicObjectImpl>(),
      IPersistable(other),
      ISelectable(other),
      IUndoable(other),
      ITieable(other),
      services_(other.services_),
      id_(other.id_),
      lastOpCount_(other.lastOpCount_),
      rare_(other.rare_),
      tick_(other.tick_),
      pitch_(other.pitch_),
      objectType_(other.objectType_),
      accidental_(other.accidental_),
      graceType_(other.graceType_),
      isVisible_(other.isVisible_),
      isPrintable_(other.isPrintable_),
      isEditable_(other.isEditable_),
      isObjectChanged_(other.isObjectChanged_),
      isTailHidden_(other.isTailHidden_) {}

// Takes the dying object out of the song's selection, which would otherwise keep a pointer to it.
// The plain ISelectable pointer is needed because shared_from_this() throws once the last owner is
// gone. Without a song there is no selection to update.
MusicObjectImpl::~MusicObjectImpl() {
  auto song = services_.Get().song.lock();
  if (!song) {
    QV_DLOG_DEBUG("{}", kLockSongFailed);
    return;
  }
  auto& selection = song->GetSelectList();
  const ISelectable* self = this;
  if (selection.Contains(self)) selection.Remove(self);
}

// Changes one link by copying the services block, editing the copy and installing it as a new
// block. The current block is not edited in place, so another holder of it keeps its own links.
template <typename T>
void MusicObjectImpl::Relink(std::weak_ptr<T> ObjectServices::*link, std::weak_ptr<T> value) {
  ObjectServices services = services_.Get();
  services.*link = std::move(value);
  services_ = SharedObjectServices(services);
}

// This and the next two setters only swap the link: they test no track lock, record no undo,
// announce nothing and count no placement change. SetStave and SetTrack add those steps where they
// apply.
void MusicObjectImpl::SetSongLink(std::weak_ptr<ISong> song) {
  Relink(&ObjectServices::song, std::move(song));
}

void MusicObjectImpl::SetStaveLink(const std::shared_ptr<Stave>& stave) {
  Relink(&ObjectServices::stave, std::weak_ptr<Stave>(stave));
}

void MusicObjectImpl::SetTrackLink(const std::shared_ptr<Track>& track) {
  Relink(&ObjectServices::track, std::weak_ptr<Track>(track));
}

// Sets the three links on one copy, so a single new block is made instead of three.
void MusicObjectImpl::SetLinks(std::weak_ptr<ISong> song, const std::shared_ptr<Stave>& stave,
                               const std::shared_ptr<Track>& track) {
  ObjectServices services = services_.Get();
  services.song = std::move(song);
  services.stave = stave;
  services.track = track;
  services_ = SharedObjectServices(services);
}

// --- IPersistable -------------------------------------------------------------------------

int MusicObjectImpl::GetListType() const { return static_cast<int>(ListType::Notes); }
int MusicObjectImpl::GetObjectType() const { return objectType_; }
// Example: tick 480 and pitch 4 give 200 × 480 + 4 + 300 = 96304. Since the key is worked out anew
// on each call, changing the tick or pitch of a listed object without refiling it leaves it in the
// wrong place.
OrderKey MusicObjectImpl::GetOrderKey() const { return MakeOrderKey(GetTick(), GetPitch()); }
// Compares ids only, so two objects that both still have id 0 count as the same.
bool MusicObjectImpl::HasSameId(const IPersistable& other) const { return other.GetId() == id_; }
std::uint64_t MusicObjectImpl::GetId() const { return id_; }
void MusicObjectImpl::SetId(std::uint64_t id) { id_ = id; }
std::int64_t MusicObjectImpl::GetLastOpCount() const { return lastOpCount_; }

// Only tells the listeners; taking the object out of its list is up to the caller.
void MusicObjectImpl::AnnounceDeleted() const { GetNotifier()->Notify(ActionType::Deleted, this); }

// Describes the object as text, one entry per property. The map sorts by key, so the order written
// here is not the order of reading. A stave or track that is gone shows as the unknown marker.
std::map<std::string, std::string> MusicObjectImpl::GetProperties() const {
  const auto track = GetTrack();
  const auto stave = GetStave();
  return {
      {"id", fmt::format("{}", id_)},
      {"accidental", std::string(AccidentalName(accidental_))},
      {"isVisible", FlagText(isVisible_)},
      {"isPrintable", FlagText(isPrintable_)},
      {"isEditable", FlagText(isEditable_)},
      {"tick", fmt::format("{}", tick_)},
      {"playTickOffset", fmt::format("{}", GetPlayTickOffset())},
      {"playDurationTickOffset", fmt::format("{}", GetPlayDurationTickOffset())},
      {"graceType", GraceTypeText(graceType_)},
      {"xAdjust", fmt::format("{}", GetXAdjust())},
      {"pitch", fmt::format("{}", pitch_)},
      {"objectType", std::string(ObjectTypeName(static_cast<ObjectType>(objectType_)))},
      {"isObjectChanged", FlagText(isObjectChanged_)},
      {"track", track ? track->GetName() : std::string(kUnknown)},
      {"stave", stave ? stave->GetName() : std::string(kUnknown)},
      {"tripletFlag", fmt::format("{}", GetTripletFlag())},
      {"isTailHidden", FlagText(isTailHidden_)},
      {"links", fmt::format("tieLeft {} tieRight {} slurLeft {} slurRight {} tripletLeft {} "
                            "tripletRight {} beam {}",
                            IdText(GetLinks().tieLeft), IdText(GetLinks().tieRight),
                            IdText(GetLinks().slurLeft), IdText(GetLinks().slurRight),
                            IdText(GetLinks().tupletLeft), IdText(GetLinks().tupletRight),
                            IdText(GetLinks().beam))},
  };
}

// True when the object's last undo snapshot belongs to this operation, which tells
// RecordUndoSnapshot not to register another.
bool MusicObjectImpl::ChangedInOperation(int operation) const {
  return lastOpCount_ == static_cast<std::int64_t>(operation);
}

// --- Defaults of the music-object operations ----------------------------------------------

int MusicObjectImpl::GetPitchReference() const { return pitchreference::kClefAtPosition; }
bool MusicObjectImpl::CanDelete() const { return true; }
bool MusicObjectImpl::CanCopy() const { return true; }

// The setters call this before they store anything, while the old values can still be captured.
// The base captures nothing and logs a warning, so a type that needs undo has to override it.
void MusicObjectImpl::BuildUndoObject() {
  QV_LOG_WARN("warning: Undefined BuildUndoObject called for object type m_objectType.");
}

void MusicObjectImpl::Disconnect() {}

// The default answer to a wrong track is to give the object up: its links are cut, its deletion is
// announced and the returned code reports the removal. The wanted track is ignored, and the object
// is not taken out of its list here.
int MusicObjectImpl::FixTrackMismatch(const Track* /*track*/) {
  Disconnect();
  AnnounceDeleted();
  return kTrackMismatchRemoved;
}

// Treats a wrong stave as FixTrackMismatch treats a wrong track, with a code of its own.
int MusicObjectImpl::FixStaveMismatch(std::shared_ptr<Stave> /*stave*/) {
  Disconnect();
  AnnounceDeleted();
  return kStaveMismatchRemoved;
}

void MusicObjectImpl::ClearObjectChanged() { isObjectChanged_ = false; }
void MusicObjectImpl::LButtonDblClk() {}
void MusicObjectImpl::LButtonDown() {}
void MusicObjectImpl::EditObject(int /*command*/) {}
void MusicObjectImpl::Start() {}
void MusicObjectImpl::MakeRoomAmong(const ISong& /*song*/) {}
bool MusicObjectImpl::RepeatsOneIn(const ISong& /*song*/) const { return false; }
bool MusicObjectImpl::HoldsForEveryStave() const { return false; }
void MusicObjectImpl::Finish(const CursorPos& /*position*/) {}
// Forwards to the plain double click, so a type that handles all kinds alike needs to override
// only LButtonDblClk.
void MusicObjectImpl::DoubleClick(DisplayObjectType /*kind*/) { LButtonDblClk(); }
// Drops the pitch and finishes as at any other position; a type for which the pitch matters has to
// override this.
void MusicObjectImpl::FinishMove(const CursorPos& position, int /*pitch*/) { Finish(position); }

// A square reaching one line gap from the origin on each side: a gap of 8 gives -8, -8, 8, 8.
geom::Rect<int> MusicObjectImpl::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  return geom::Rect<int>{-gap, -gap, gap, gap};
}

// Answers kNoTick whatever tick is proposed.
Tick MusicObjectImpl::AdjustTick(Tick /*proposed*/) const { return kNoTick; }
int MusicObjectImpl::GetDrawOrder() const { return 0; }
Tick MusicObjectImpl::GetEndTick() const { return GetTick(); }
// The base fills the optional in every case, with the start tick, since its duration is 0.
std::optional<Tick> MusicObjectImpl::GetOptionalEndTick() const { return GetTick(); }
void MusicObjectImpl::Quantise(const QuantiseSettings& /*settings*/, int /*passOn*/) {}
void MusicObjectImpl::AudioQuantise(const SmartQuantiseSettings& /*settings*/, int /*crotchet*/) {}
void MusicObjectImpl::VisualQuantise(const SmartQuantiseSettings& /*settings*/, int /*crotchet*/) {}
void MusicObjectImpl::EditNote(const records::EditNoteArgs& /*args*/, int /*passOn*/) {}
void MusicObjectImpl::EditSelectedPitch(const records::EditSelectedArgs& /*args*/) {}
void MusicObjectImpl::TransposeKey(const DeltaKeySig& /*delta*/, bool /*transposeKeys*/,
                                   int /*transposeType*/) {}
void MusicObjectImpl::EditSelectedKey(const records::EditSelectedArgs& /*args*/) {}
bool MusicObjectImpl::AffectsLayout() const { return false; }
int MusicObjectImpl::GetRuleMarkType() const { return 1; }
std::vector<int> MusicObjectImpl::GetSnapRuleMarkTypes() const {
  return {10, 11, 12, 13, 14, 15, 16, 17};
}
bool MusicObjectImpl::IsOnSingleStave() const { return true; }
bool MusicObjectImpl::IsOnSingleTrack() const { return true; }
// FixStaveAndTrack depends on this: a type that keeps this default together with the single-stave
// default is disconnected there and reported as orphaned.
std::shared_ptr<ITieable> MusicObjectImpl::GetFirstAttached() const { return nullptr; }

void MusicObjectImpl::Dump(std::ostream& out) const {
  out << "object type " << objectType_ << " Tick " << GetTick() << '\n';
}

void MusicObjectImpl::SelectAttached() {}
int MusicObjectImpl::GetOrientation() const { return 0; }
bool MusicObjectImpl::IsAttachable() const { return false; }
int MusicObjectImpl::GetAfterTouchCount() const { return 0; }
bool MusicObjectImpl::IsNote() const { return false; }
void MusicObjectImpl::AnnounceAttachedChanged(const ITieable* /*except*/) const {}
bool MusicObjectImpl::IsPlayable() const { return false; }

void MusicObjectImpl::AddToReadout(SelectionReadout& /*readout*/) const {}
bool MusicObjectImpl::IsTuplet() const { return false; }

// Restores nothing and logs a warning; a type whose snapshots are registered for undo has to
// override this.
void MusicObjectImpl::RestoreUndoData(std::shared_ptr<IUndoable> /*snapshot*/) {
  QV_LOG_WARN("warning: Undefined RestoreUndoData called for object type m_objectType.");
}

// Takes over all data of the source, including its id and operation marker, so the object then
// passes for the source. The source has to be a MusicObjectImpl, as the reference cast throws
// std::bad_cast otherwise. Tick and pitch are written without refiling, so a listed object whose
// key changes has to be refiled by the caller.
void MusicObjectImpl::CopyFrom(const IPersistable& source) {
  id_ = source.GetId();
  lastOpCount_ = source.GetLastOpCount();
  const auto& other = dynamic_cast<const MusicObjectImpl&>(source);
  accidental_ = other.accidental_;
  isVisible_ = other.isVisible_;
  isPrintable_ = other.isPrintable_;
  isEditable_ = other.isEditable_;
  services_ = other.services_;
  tick_ = other.tick_;
  // Needed because both the tick and the stave link, which came with services_, may differ from
  // before.
  CountPlacementChangeOf(*this);
  pitch_ = other.pitch_;
  objectType_ = other.objectType_;
  isObjectChanged_ = other.isObjectChanged_;
  graceType_ = other.graceType_;
  rare_ = other.rare_;
  isTailHidden_ = other.isTailHidden_;
  AnnounceChanged();
}

// --- ITieable getters -----------------------------------------------------------------------

Tick MusicObjectImpl::GetTick() const { return tick_; }
int MusicObjectImpl::GetPitch() const { return pitch_; }
Tick MusicObjectImpl::GetDuration() const { return 0; }
int MusicObjectImpl::GetXAdjust() const { return rare_.Get().xAdjust; }
int MusicObjectImpl::GetDrawnOrientation() const { return 1; }
int MusicObjectImpl::GetGraceType() const { return graceType_; }
bool MusicObjectImpl::IsHeadFlipped() const { return false; }
int MusicObjectImpl::GetBeamCount() const { return 0; }
bool MusicObjectImpl::IsTailHidden() const { return isTailHidden_; }
// Null when no stave was set or when the stave no longer exists, because the object does not keep
// its stave alive. The same holds for the track below.
std::shared_ptr<Stave> MusicObjectImpl::GetStave() const { return services_.Get().stave.lock(); }
std::shared_ptr<Track> MusicObjectImpl::GetTrack() const { return services_.Get().track.lock(); }
IQVContext* MusicObjectImpl::GetContext() const { return services_.Get().context; }
std::shared_ptr<ITie> MusicObjectImpl::GetTieLeft() const { return GetLinks().tieLeft; }
std::shared_ptr<ITie> MusicObjectImpl::GetTieRight() const { return GetLinks().tieRight; }
std::shared_ptr<ITie> MusicObjectImpl::GetSlurLeft() const { return GetLinks().slurLeft; }
std::shared_ptr<ITie> MusicObjectImpl::GetSlurRight() const { return GetLinks().slurRight; }
std::shared_ptr<ITie> MusicObjectImpl::GetTripletLeft() const { return GetLinks().tupletLeft; }
std::shared_ptr<ITie> MusicObjectImpl::GetTripletRight() const { return GetLinks().tupletRight; }
std::shared_ptr<IBeam> MusicObjectImpl::GetBeam() const { return GetLinks().beam; }
bool MusicObjectImpl::CanBeam() const { return false; }
bool MusicObjectImpl::IsText() const { return false; }

// An explicit duration offset wins over the triplet flag. A duration of 480 with offset -100 plays
// for 380 even in a triplet; without an offset, the flag gives 2 × 480 / 3 = 320. The division
// drops any fraction, so 100 gives 66.
Tick MusicObjectImpl::GetPlayDuration() const {
  const Tick duration = GetDuration();
  if (GetPlayDurationTickOffset() != 0) return duration + GetPlayDurationTickOffset();
  if (GetTripletFlag() != 0) return (2 * duration) / 3;
  return duration;
}

void MusicObjectImpl::AnnounceChanged() const { GetNotifier()->Notify(ActionType::Changed, this); }

// The base has nothing to show: a call that gets here is logged with the object type and yields an
// empty list.
std::vector<std::shared_ptr<IDisplayable>> MusicObjectImpl::CreateDisplayObjects(
    graphics::OutputDeviceType /*device*/) {
  QV_LOG_WARN("Unexpected call to {} for object type {}.",
              "std::vector<std::shared_ptr<IDisplayable>> "
              "qv::MusicObjectImpl::CreateDisplayObjects(graphics::OutputDeviceType)",
              ObjectTypeName(static_cast<ObjectType>(objectType_)));
  return {};
}

void MusicObjectImpl::ReDisplay() {
  QV_LOG_WARN("Unexpected call to {} for object type {}.", "void qv::MusicObjectImpl::ReDisplay()",
              ObjectTypeName(static_cast<ObjectType>(objectType_)));
}

// --- Setter pattern -----------------------------------------------------------------------

bool MusicObjectImpl::IsLockedByTrack() const {
  // An object without a track counts as unlocked, so it can be edited before it is given one.
  const auto track = GetTrack();
  return track && !track->IsEditable();
}

// The returned pointer keeps the song alive while the caller works with it. Null means that the
// song is gone and the failure has been logged, so callers must test it before use.
std::shared_ptr<ISong> MusicObjectImpl::LockSong(std::string_view failureText) const {
  auto song = services_.Get().song.lock();
  if (!song) QV_LOG_ERROR("{}", failureText);
  return song;
}

// Registers the object's earlier state, at most once per operation. In operation 7 the first
// setter registers a snapshot and sets the marker to 7; a second setter in that operation stops at
// ChangedInOperation, so undo returns to the state before the first change.
void MusicObjectImpl::RecordUndoSnapshot(const std::shared_ptr<IUndoable>& snapshot) {
  auto song = LockSong(kUnableToLockSong);
  // With recording off, or for an object that still has id 0, nothing is registered and the marker
  // stays as it is.
  if (!song || !GetUndoManager()->IsEnabled() || id_ == 0) return;
  const int operation = GetUndoManager()->GetOperation();
  if (ChangedInOperation(operation)) return;
  // Gives null for an object that no shared pointer owns, where shared_from_this() would throw.
  auto self = weak_from_this().lock();
  if (!self) return;
  GetUndoManager()->GetUndo().Register(self, snapshot, {});
  lastOpCount_ = operation;
}

// Puts the marker one operation back, so the next change is recorded even within the current
// operation. In operation 7 the marker becomes 6 and ChangedInOperation(7) is false.
void MusicObjectImpl::MarkRestored() { lastOpCount_ = GetUndoManager()->GetOperation() - 1; }

// The value is kept in 8 bits, so only -128 to 127 come through unchanged.
void MusicObjectImpl::SetGraceType(int graceType) {
  SetValue(graceType_, static_cast<std::int8_t>(graceType));
}
void MusicObjectImpl::SetPlayTickOffset(Tick offset) {
  SetRareValue(&RareFields::playTickOffset, offset);
}
void MusicObjectImpl::SetPlayDurationTickOffset(Tick offset) {
  SetRareValue(&RareFields::playDurationTickOffset, offset);
}
void MusicObjectImpl::SetTripletFlag(int flag) { SetRareValue(&RareFields::tripletFlag, flag); }
void MusicObjectImpl::SetTailHidden(bool hidden) { SetValue(isTailHidden_, hidden); }
void MusicObjectImpl::SetObjectType(int objectType) { SetValue(objectType_, objectType); }

void MusicObjectImpl::SetXAdjust(double xAdjust) {
  if (IsLockedByTrack() || xAdjust == static_cast<double>(GetXAdjust())) return;
  BuildUndoObject();
  rare_.Edit().xAdjust = RoundHalfAway(xAdjust);
  AnnounceChanged();
}

// Hiding does not ask for the track lock, and neither does SetPrintable, so both also work on a
// track that is not editable.
void MusicObjectImpl::SetHidden(bool hidden) {
  // The argument is the opposite of the stored flag, so unequal values mean there is nothing to
  // do: for a visible object, SetHidden(false) compares false with true and returns.
  if (hidden != isVisible_) return;
  BuildUndoObject();
  isVisible_ = !hidden;
  AnnounceChanged();
}

void MusicObjectImpl::SetPrintable(bool printable) {
  if (printable == isPrintable_) return;
  BuildUndoObject();
  isPrintable_ = printable;
  AnnounceChanged();
}

// The unchanged test applies only while the object has a live stave; one without a stave goes on
// to store whatever it is given.
void MusicObjectImpl::SetStave(std::shared_ptr<Stave> stave) {
  if (IsLockedByTrack() || (GetStave() && GetStave() == stave)) return;
  BuildUndoObject();
  SetStaveLink(stave);
  // The order key holds only tick and pitch, so a stave change needs no refiling. It does change
  // where the object stands and has to be counted.
  CountPlacementChangeOf(*this);
  AnnounceChanged();
}

// Only objects of the notes, extras and text lists take a track; for others the call is silently
// ignored.
void MusicObjectImpl::SetTrack(std::shared_ptr<Track> track) {
  const auto listType = static_cast<ListType>(GetListType());
  if (listType != ListType::Notes && listType != ListType::Extras && listType != ListType::Text) {
    return;
  }
  if (IsLockedByTrack() || (GetTrack() && GetTrack() == track)) return;
  BuildUndoObject();
  SetTrackLink(track);
  AnnounceChanged();
}

// A name that no stave bears leaves the stave as it is and reports nothing.
void MusicObjectImpl::SetStaveFromName(const std::string& name) {
  auto song = LockSong(kLockSongFailed);
  if (!song) return;
  if (auto stave = FindStaveByName(song->GetStaves(), name)) SetStave(stave);
}

void MusicObjectImpl::SetTrackFromName(const std::string& name) {
  auto song = LockSong(kLockSongFailed);
  if (!song) return;
  if (auto track = bl::TrackListUtils::FindByName(song->GetTracks(), name)) SetTrack(track);
}

// --- Links --------------------------------------------------------------------------------

const Links& MusicObjectImpl::GetLinks() const { return rare_.Get().links; }

// Shared body of the connector setters; the member pointer selects which link to compare and
// replace. It updates only this object's side, so the connector's own ends have to be set
// separately.
template <typename T>
void MusicObjectImpl::SetLink(std::shared_ptr<T> Links::*link, std::shared_ptr<T> value) {
  if (IsLockedByTrack() || GetLinks().*link == value) return;
  BuildUndoObject();
  rare_.Edit().links.*link = std::move(value);
  AnnounceChanged();
}

void MusicObjectImpl::SetTieLeft(std::shared_ptr<ITie> tie) { SetLink(&Links::tieLeft, tie); }
void MusicObjectImpl::SetTieRight(std::shared_ptr<ITie> tie) { SetLink(&Links::tieRight, tie); }
void MusicObjectImpl::SetSlurLeft(std::shared_ptr<ITie> slur) { SetLink(&Links::slurLeft, slur); }
void MusicObjectImpl::SetSlurRight(std::shared_ptr<ITie> slur) { SetLink(&Links::slurRight, slur); }

void MusicObjectImpl::SetTripletLeft(std::shared_ptr<ITie> tuplet) {
  // SetLink makes the same test but does not say whether it stored anything. Testing here as well
  // keeps the flag untouched when the link is refused or unchanged.
  if (IsLockedByTrack() || GetLinks().tupletLeft == tuplet) return;
  SetLink(&Links::tupletLeft, tuplet);
  // The flag follows the link, because GetPlayDuration reads the flag and not the link when it
  // shortens the note.
  SetTripletFlag(tuplet ? 1 : 0);
}

void MusicObjectImpl::SetTripletRight(std::shared_ptr<ITie> tuplet) {
  if (IsLockedByTrack() || GetLinks().tupletRight == tuplet) return;
  SetLink(&Links::tupletRight, tuplet);
  SetTripletFlag(tuplet ? 1 : 0);
}

void MusicObjectImpl::SetBeam(std::shared_ptr<IBeam> beam) { SetLink(&Links::beam, beam); }

// The announcement here goes out even when there was no beam to clear and SetBeam did nothing. The
// large-delete flag silences only this one, not the one made by SetLink.
void MusicObjectImpl::ClearBeam() {
  SetBeam(nullptr);
  if (!LargeDeleteFlag::IsSet()) AnnounceChanged();
}

// Sets the object's own link first and then hands the object to the beam. Null and the beam it
// already has are ignored. The object must be owned by a shared pointer, since shared_from_this()
// throws otherwise.
void MusicObjectImpl::JoinBeam(std::shared_ptr<IBeam> beam) {
  if (!beam || beam == GetLinks().beam) return;
  SetBeam(beam);
  beam->AddNote(shared_from_this());
  AnnounceChanged();
}

bool MusicObjectImpl::IsPlaying() const {
  return GetContext()->GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing);
}

// --- Moving in time and pitch ---------------------------------------------------------------

// Stores the new tick or pitch; an object in the song is filed again under its new key
// without the move being recorded.
void MusicObjectImpl::StoreTickOrPitch(const std::shared_ptr<ISong>& song, Tick* tick, int* pitch) {
  const std::shared_ptr<IPersistable> self = shared_from_this();
  // The write is wrapped in a callback because the order key is worked out from these fields: the
  // list has to find the object under its old key before either one changes. A null argument
  // leaves that field alone.
  const auto store = [&] {
    if (tick) tick_ = *tick;
    if (pitch) pitch_ = *pitch;
  };
  if (song->Contains(self)) {
    song->MoveWithinList(self, store);
  } else {
    // An object outside the song's lists has no place to keep, so a plain write will do.
    store();
  }
  AnnounceChanged();
  // Passes itself as the exception, having just announced its own change.
  AnnounceAttachedChanged(this);
}

// The snapshot is asked for only once it is certain that the tick will change, and before it does.
// An equal tick records and announces nothing.
void MusicObjectImpl::SetTick(Tick tick) {
  auto song = LockSong(kUnableToLockSong);
  if (!song || IsLockedByTrack() || tick == tick_) return;
  BuildUndoObject();
  StoreTickOrPitch(song, &tick, nullptr);
}

// Bare write without lock test, undo record, refiling or announcement. For a listed object the
// caller has to see to the refiling, as the key changes with the tick.
void MusicObjectImpl::SetTickRaw(Tick tick) {
  tick_ = tick;
  CountPlacementChangeOf(*this);
}

// Pitch is part of the order key, so a listed object is refiled here just as when its tick
// changes.
void MusicObjectImpl::SetPitch(int pitch) {
  if (IsLockedByTrack() || pitch == pitch_) return;
  BuildUndoObject();
  auto song = LockSong(kLockSongFailed);
  if (!song) return;
  StoreTickOrPitch(song, nullptr, &pitch);
}

void MusicObjectImpl::SetPitchAndAccidental(NotePitch pitch) {
  if (IsLockedByTrack()) return;
  BuildUndoObject();
  // Has to be worked out before the fields change. When the step stays the same, SetPitch returns
  // without announcing, so a change of the accidental alone needs the announcement below.
  const bool accidentalOnly = pitch.step == pitch_ && pitch.accidental != accidental_;
  SetPitch(pitch.step);
  accidental_ = pitch.accidental;
  if (accidentalOnly) AnnounceChanged();
}

// Adds the shift in bars, beats and ticks rather than in plain ticks, reading the position from
// the song's globals list and converting the sum back through it. A target below 1 becomes tick 0.
void MusicObjectImpl::Shift(const BarBeatTick& delta) {
  auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const auto meter = bl::TimeSigUtils::DefaultMeter(GetContext());
  const Tick crotchet = song->GetCrotchetDuration();
  const auto& globals = song->GetGlobalsList();
  const BarBeatTick current = bl::TimeSigUtils::BarBeatTickForTick(
      globals, tick_, crotchet, meter.numerator, meter.denominator, 1);
  const Tick target = bl::TimeSigUtils::TickForBarBeatTick(globals, current + delta, crotchet,
                                                           meter.numerator, meter.denominator);
  SetTick(target < 1 ? 0 : target);
}

// Without a target, when the song is gone, the object stays where it is.
void MusicObjectImpl::Shift(int bars, Tick ticks) {
  if (const auto target = ShiftTarget(bars, ticks)) SetTick(*target < 1 ? 0 : *target);
}

// Keeps the object's distance from the start of its bar by adding the difference between two bar
// starts. With bars of 1920 ticks, tick 2400 shifted by one bar and 10 ticks goes to 2400 + 10 +
// 1920 = 4330. Nothing is moved here, and the result may be negative; Shift turns that into 0.
std::optional<Tick> MusicObjectImpl::ShiftTarget(int bars, Tick ticks) const {
  auto song = LockSong(kLockSongFailed);
  if (!song) return std::nullopt;
  const auto meter = bl::TimeSigUtils::DefaultMeter(GetContext());
  const Tick crotchet = song->GetCrotchetDuration();
  const auto& globals = song->GetGlobalsList();
  const auto tickForBar = [&](std::int64_t bar) -> std::int64_t {
    return bl::TimeSigUtils::TickForBar(globals, static_cast<Bar>(bar), crotchet, meter.numerator,
                                        meter.denominator);
  };
  const Bar bar =
      bl::TimeSigUtils::BarForTick(globals, tick_, crotchet, meter.numerator, meter.denominator);
  // Summed in 64 bits so that a large shift cannot overflow. A shift to before the first bar
  // counts only as far back as bar 0.
  const std::int64_t newBar = std::clamp<std::int64_t>(std::int64_t{bar} + bars, 0, kMaxBar);
  const std::int64_t target = std::int64_t{tick_} + ticks + (tickForBar(newBar) - tickForBar(bar));
  return static_cast<Tick>(std::clamp<std::int64_t>(target, -kMaxTick, kMaxTick));
}

// Moves the object to a typed position, or by a typed distance when either text starts with a
// sign. Typed bars and beats count from 1: "3" with "2:0" means bar 2, beat 1 counted from 0,
// which is 3840 + 480 = 4320 with bars of 1920 and beats of 480 ticks. Errors are returned before
// anything moves.
Expected<void> MusicObjectImpl::SetTick(std::string_view barText, std::string_view beatText) {
  // The bar text is read leniently, so letters give bar 0, whereas letters in the beat text are
  // reported as an error.
  int bar = StringToInt(barText);
  auto song = LockSong(kLockSongFailed);
  if (!song) return std::unexpected(Error::Make(std::string(kLockSongFailed)));
  auto position = ReadBeatText(beatText);
  if (!position) return std::unexpected(position.error());
  auto [beat, ticks] = *position;

  const auto meter = bl::TimeSigUtils::DefaultMeter(GetContext());
  const Tick crotchet = song->GetCrotchetDuration();
  const auto& globals = song->GetGlobalsList();
  // One sign makes both texts relative: "+1" with "2:0" moves one bar and two beats forward.
  const bool relative = StartsWithSign(barText) || StartsWithSign(beatText);
  if (!relative) {
    // Zero is left alone, so an absolute "0" and "1" both mean the first bar; the beat follows the
    // same rule.
    if (bar > 0) --bar;
    if (beat > 0) --beat;
  }
  // The beat is counted in the meter of the bar the object lands in. Everything is reckoned
  // in 64 bits first, so a position beyond the tick range is refused before anything moves.
  const Tick from = relative ? tick_ : 0;
  const Bar currentBar =
      bl::TimeSigUtils::BarForTick(globals, from, crotchet, meter.numerator, meter.denominator);
  // Stops at bar 0 as ShiftTarget does, so the checks below reckon with the bar that Shift will
  // really use.
  const std::int64_t targetBar = std::max<std::int64_t>(std::int64_t{currentBar} + bar, 0);
  // The bar is capped before the cast so that it fits its type; a bar beyond the cap is still
  // refused by the test on targetBar below.
  const auto targetBarStart = bl::TimeSigUtils::CheckedTickForBarBeatTick(
      globals, {.bar = static_cast<Bar>(std::min<std::int64_t>(targetBar, kMaxBar))}, crotchet,
      meter.numerator, meter.denominator);
  const auto outOfRange = [&] {
    return std::unexpected(PositionOutOfRange(fmt::format("{} {}", barText, beatText)));
  };
  if (targetBar > kMaxBar || !targetBarStart) return outOfRange();
  const Tick beatLength =
      bl::TimeSigUtils::BeatLengthForTick(globals, *targetBarStart, crotchet, meter.denominator);
  const std::int64_t offset = ticks + std::int64_t{beat} * beatLength;
  const Tick currentBarStart = bl::TimeSigUtils::TickForBar(globals, currentBar, crotchet,
                                                            meter.numerator, meter.denominator);
  // The first test keeps the offset small enough for the cast to Tick below. The second repeats
  // the sum of ShiftTarget and refuses a result beyond the last tick. A result below 0 is not
  // refused, because Shift places it at tick 0.
  if (std::abs(offset) > kMaxTick ||
      std::int64_t{from} + offset + *targetBarStart - currentBarStart > kMaxTick) {
    return outOfRange();
  }
  // Shift reckons from the object's present tick, so an absolute position has to start from tick
  // 0, as the checks above assumed.
  if (!relative) SetTick(0);
  Shift(bar, static_cast<Tick>(offset));
  return {};
}

// --- Along ties -----------------------------------------------------------------------------

std::shared_ptr<MusicObjectImpl> MusicObjectImpl::FarEndAlongTies(int direction) const {
  // Any direction other than kDirectionRight is taken as left.
  const auto& tie = direction == kDirectionRight ? GetLinks().tieRight : GetLinks().tieLeft;
  if (!tie) return nullptr;
  auto farEnd = direction == kDirectionRight ? tie->GetTieTo() : tie->GetTieFrom();
  // Null when the tie is open at that end or leads to something other than a MusicObjectImpl;
  // either way the walk ends there.
  return std::dynamic_pointer_cast<MusicObjectImpl>(farEnd);
}

// Announces the tie behind the object, seen in the walking direction. Walking right from A to B,
// the tie between them is announced when B is reached, after both of its ends have changed.
void MusicObjectImpl::AnnounceOppositeTie(int direction) const {
  const auto& opposite = direction == kDirectionRight ? GetLinks().tieLeft : GetLinks().tieRight;
  if (opposite) opposite->AnnounceChanged();
}

namespace {

// Applies `change` to the object and to each object reached along its ties in the direction;
// a tie chain that loops back is walked once.
template <typename Change>
void WalkAlongTies(MusicObjectImpl& start, int direction, const Change& change, const auto& farEnd,
                   const auto& announceOpposite) {
  // Without this set, a chain that loops back would be changed again and again without end.
  std::unordered_set<const MusicObjectImpl*> visited;
  // The far end comes back as a shared pointer, and object is only its address, so the owner has
  // to be held here for the next pass.
  std::shared_ptr<MusicObjectImpl> keepAlive;
  for (MusicObjectImpl* object = &start; object && visited.insert(object).second;) {
    change(*object);
    keepAlive = farEnd(*object, direction);
    announceOpposite(*object, direction);
    object = keepAlive.get();
  }
}

}  // namespace

// Does nothing when only selected notes are to be dragged; the pitch and stave walks below do not
// ask for that setting. Each object moves from its own tick, so distances within the chain stay
// the same.
void MusicObjectImpl::ShiftAlongTies(Tick ticks, int direction) {
  if (GetContext()->GetDragOnlySelectedNotes()) return;
  WalkAlongTies(
      *this, direction, [ticks](MusicObjectImpl& o) { o.SetTick(o.GetTick() + ticks); },
      [](const MusicObjectImpl& o, int d) { return o.FarEndAlongTies(d); },
      [](const MusicObjectImpl& o, int d) { o.AnnounceOppositeTie(d); });
}

void MusicObjectImpl::TransposeAlongTies(int steps, int direction) {
  WalkAlongTies(
      *this, direction, [steps](MusicObjectImpl& o) { o.SetPitch(o.GetPitch() + steps); },
      [](const MusicObjectImpl& o, int d) { return o.FarEndAlongTies(d); },
      [](const MusicObjectImpl& o, int d) { o.AnnounceOppositeTie(d); });
}

// Objects already on the stave are left alone by SetStave, but the walk still goes on past them.
void MusicObjectImpl::SetStaveAlongTies(std::shared_ptr<Stave> stave, int direction) {
  WalkAlongTies(
      *this, direction, [&stave](MusicObjectImpl& o) { o.SetStave(stave); },
      [](const MusicObjectImpl& o, int d) { return o.FarEndAlongTies(d); },
      [](const MusicObjectImpl& o, int d) { o.AnnounceOppositeTie(d); });
}

// --- Dialog edits ---------------------------------------------------------------------------

Expected<std::optional<Tick>> MusicObjectImpl::EditSelectedTick(
    const records::EditSelectedArgs& args) const {
  auto song = LockSong(kLockSongFailed);
  if (!song) return std::unexpected(Error::Make(std::string(kLockSongFailed)));
  // An empty result is not an error: it means that the tick stays as it is, for a field with
  // several values or an object with a negative tick.
  if (args.position == kMultiple || tick_ < 0) return std::nullopt;
  auto position = ParsePosition(args.position, 1);
  if (!position) return std::unexpected(position.error());
  const auto meter = bl::TimeSigUtils::DefaultMeter(GetContext());
  const Tick crotchet = song->GetCrotchetDuration();
  const auto& globals = song->GetGlobalsList();
  std::optional<BarBeatTick> target = *position;
  // A relative entry is added to the object's present position; an absolute one is used as it was
  // read.
  if (position->relative) {
    target = bl::TimeSigUtils::BarBeatTickForTick(globals, tick_, crotchet, meter.numerator,
                                                  meter.denominator, 1)
                 .CheckedSum(*position);
  }
  std::optional<Tick> newTick;
  if (target) {
    newTick = bl::TimeSigUtils::CheckedTickForBarBeatTick(globals, *target, crotchet,
                                                          meter.numerator, meter.denominator);
  }
  // Covers both failures: a sum that could not be formed and a position that has no valid tick.
  if (!newTick) return std::unexpected(PositionOutOfRange(args.position));
  return newTick;
}

// Staves and tracks take no part in this edit; checking or editing them succeeds without doing
// anything.
bool MusicObjectImpl::TakesEditSelected() const {
  const auto type = static_cast<ObjectType>(objectType_);
  return type != ObjectType::Stave && type != ObjectType::Track;
}

// Trial run of the tick part of EditSelected, changing nothing, so a caller can test a whole
// selection before editing the first object.
Expected<void> MusicObjectImpl::CheckEditSelected(const records::EditSelectedArgs& args) const {
  if (!TakesEditSelected()) return {};
  if (auto tick = EditSelectedTick(args); !tick) return std::unexpected(tick.error());
  return {};
}

Expected<void> MusicObjectImpl::EditSelected(const records::EditSelectedArgs& args) {
  if (!TakesEditSelected()) return {};
  const auto newTick = EditSelectedTick(args);
  // The position is worked out before any change, so a bad one leaves tick, track and stave
  // untouched.
  if (!newTick) return std::unexpected(newTick.error());
  BuildUndoObject();
  // Two levels: the outer value says that no error occurred, the inner one is empty when the tick
  // is to stay.
  if (*newTick) SetTick(**newTick);
  if (args.trackName != kMultiple) SetTrackFromName(args.trackName);
  // Comes after the track, so SetStave tests the lock of the track the object is on by then.
  if (args.staveName != kMultiple) SetStaveFromName(args.staveName);
  return {};
}

// --- Selection ------------------------------------------------------------------------------

void MusicObjectImpl::SelectSpecial(const SelectCriteria& criteria) {
  // With the MIDI setting on, the pitch range of the criteria is compared with MIDI pitches
  // instead of steps.
  const int pitch = UsesMidiForNoteComparison(GetContext()) ? GetMidiPitch() : pitch_;
  auto song = LockSong(kLockSongFailed);
  if (!song) return;
  // An object at kNoTick qualifies whatever the criteria say. Otherwise an empty track or stave
  // matches all, both ranges include their ends, and an object without a pitch passes the pitch
  // test.
  const bool qualifies =
      tick_ == kNoTick || ((!criteria.track || criteria.track == GetTrack()) &&
                           (!criteria.stave || criteria.stave == GetStave()) &&
                           (pitch == NotePitch::kNoPitch ||
                            (pitch >= criteria.pitchFrom && pitch <= criteria.pitchTo)) &&
                           tick_ >= criteria.tickFrom && tick_ <= criteria.tickTo);
  if (qualifies) song->GetSelectList().Add(shared_from_this());
}

namespace {

// Casts across from one interface to the other. Null, or an object that is not selectable, counts
// as not selected.
bool IsSelected(const ISelectList& selection, const ITieable* object) {
  const auto* selectable = dynamic_cast<const ISelectable*>(object);
  return selectable && selection.Contains(selectable);
}

bool IsSelected(const ISelectList& selection, const std::shared_ptr<ITie>& link) {
  return link && selection.Contains(static_cast<const ISelectable*>(link.get()));
}

// Walks from the object along one kind of left link to the start of its chain.
std::shared_ptr<ITieable> ChainStart(std::shared_ptr<ITieable> object,
                                     std::shared_ptr<ITie> (ITieable::*left)() const) {
  // The start object is entered at once, so a chain leading back to it ends the walk too. An
  // object without a left link is its own start.
  std::unordered_set<const ITieable*> visited{object.get()};
  while (true) {
    const auto link = ((*object).*left)();
    auto from = link ? link->GetTieFrom() : nullptr;
    if (!from || !visited.insert(from.get()).second) return object;
    object = std::move(from);
  }
}

// An object without a beam passes, so callers need not test for one. With links wanted, the beam
// itself has to be selected as well as its notes.
bool BeamFullySelected(const ISelectList& selection, const ITieable& object, bool withLinks) {
  const auto beam = object.GetBeam();
  if (!beam) return true;
  if (withLinks && !selection.Contains(static_cast<const ISelectable*>(beam.get()))) return false;
  return beam->CheckIfAllNotesSelected(false);
}

}  // namespace

// Tells whether the group this object is linked into is selected. It goes left to the start of the
// chains, testing each start, and then right along the ties, testing notes and beams. With
// withLinks, the connectors met on the way must be selected too.
bool MusicObjectImpl::CheckIfAllNotesSelected(bool withLinks) const {
  auto song = LockSong(kLockSongFailed);
  if (!song) return false;
  // An object without links has no group, so the answer is true without a look at the selection.
  if (GetLinks() == Links{}) return true;
  const auto& selection = song->GetSelectList();

  // The walk needs non-const pointers for the ITieable interface, although only getters are called
  // through them.
  std::shared_ptr<ITieable> object = std::const_pointer_cast<MusicObjectImpl>(shared_from_this());
  // For a beamed note without ties the search begins at the beam's first note.
  if (GetLinks().beam && !GetLinks().tieLeft && !GetLinks().tieRight) {
    if (auto first = GetLinks().beam->GetFirstNote()) object = first;
  }
  using LinkGetter = std::shared_ptr<ITie> (ITieable::*)() const;
  const std::array<std::pair<LinkGetter, LinkGetter>, 3> chains{{
      {&ITieable::GetTieLeft, &ITieable::GetTieRight},
      {&ITieable::GetSlurLeft, &ITieable::GetSlurRight},
      {&ITieable::GetTripletLeft, &ITieable::GetTripletRight},
  }};
  for (const auto& [left, right] : chains) {
    // The object carries over from one kind to the next, so the slur search begins at the start of
    // the tie chain, and the tuplet search where the slur search ended.
    object = ChainStart(object, left);
    if (!IsSelected(selection, object.get())) return false;
    const auto rightLink = ((*object).*right)();
    if (withLinks && rightLink && !IsSelected(selection, rightLink)) return false;
  }
  if (!BeamFullySelected(selection, *object, withLinks)) return false;

  std::unordered_set<const ITieable*> visited{object.get()};
  for (auto tie = object->GetTieRight(); tie;) {
    auto next = tie->GetTieTo();
    // An open tie or a loop ends the walk without failing; only an unselected member makes the
    // answer false.
    if (!next || !visited.insert(next.get()).second) break;
    if (!IsSelected(selection, next.get())) return false;
    tie = next->GetTieRight();
    if (withLinks && tie && !IsSelected(selection, tie)) return false;
    if (!BeamFullySelected(selection, *next, withLinks)) return false;
  }
  return true;
}

// Brings a connector onto the stave and track of the first object it is attached to. The result
// joins one bit pattern per action taken, and 0 means that everything already matched.
int MusicObjectImpl::FixStaveAndTrack() {
  int report = 0;
  const auto first = GetFirstAttached();
  if (IsOnSingleStave()) {
    // With nothing to hold on to, the connector cuts its links and the track is not looked at any
    // more.
    if (!first) {
      Disconnect();
      return kConnectorOrphaned;
    }
    if (first->GetStave() != GetStave()) {
      BuildUndoObject();
      SetStave(first->GetStave());
      report |= kTookStave;
    }
  } else if (first) {
    // A type that may span staves decides for itself what a mismatch means, and its answer joins
    // the report. It is asked even when the staves are equal.
    report |= FixStaveMismatch(first->GetStave());
    BuildUndoObject();
    SetStave(first->GetStave());
  }
  if (IsOnSingleTrack()) {
    // Reached without an attached object only by a type that may span staves, as the stave part
    // has returned for the others. The report is still 0 then.
    if (!first) {
      Disconnect();
      return report | kConnectorOrphaned;
    }
    if (first->GetTrack() != GetTrack()) {
      BuildUndoObject();
      SetTrack(first->GetTrack());
      report |= kTookTrack;
    }
  } else if (first) {
    // The raw pointer stays valid during the call because the temporary shared pointer lives until
    // the end of the statement. The track bit is set here without comparing tracks.
    report |= FixTrackMismatch(first->GetTrack().get()) | kTookTrack;
    BuildUndoObject();
    SetTrack(first->GetTrack());
  }
  return report;
}

}  // namespace qv
