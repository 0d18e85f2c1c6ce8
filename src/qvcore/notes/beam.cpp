/*
 * Holds the notes of a beam as weak links and works out the pitches of the beam's two ends. The
 * list is kept sorted by tick, then pitch, and the chord searches depend on that order, so code
 * that adds to it must sort again. AutoBeam finds the outer notes of the first and last chord and
 * the note that stands out furthest between them, then sets both ends through SetEnd, which
 * clamps, snapshots and announces. Loops over the notes run on a copy of strong pointers, so the
 * list may change meanwhile.
 */
#include "qvcore/notes/beam.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/rounding.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/restoreundoscopeexit.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kBeamDrawOrder = 30;
constexpr int kFlipBeamName = 376;
// Starting values of the searches: a pitch must lie above 0, or below 9999, to win.
constexpr int kNoBestLow = 0;
constexpr int kNoBestHigh = 9999;
constexpr int kMaxSlope = 2;
// A crotchet divided by 8 is a demisemiquaver: 60 ticks when the crotchet has 480.
constexpr int kDemisemiquaverDivisor = 8;
constexpr int kFlatShortNoteLift = 2;
constexpr int kSelectionEditMode = 2;

// Expired entries first (all equal); live notes by tick, then pitch.
bool NoteOrder(const std::weak_ptr<ITieable>& a, const std::weak_ptr<ITieable>& b) {
  const auto left = a.lock();
  const auto right = b.lock();
  // For two expired entries this is false both ways round, as the strict weak order of stable_sort
  // requires.
  if (!left || !right) return !left && right;
  if (left->GetTick() != right->GetTick()) return left->GetTick() < right->GetTick();
  return left->GetPitch() < right->GetPitch();
}

std::vector<std::shared_ptr<ITieable>> Live(const Beam::NoteList& notes) {
  std::vector<std::shared_ptr<ITieable>> live;
  for (const auto& weak : notes) {
    // The strong pointers keep the notes alive for as long as the caller holds the result.
    if (auto note = weak.lock()) live.push_back(std::move(note));
  }
  return live;
}

bool IsSelected(const ISelectList& selection, const ITieable& note) {
  const auto* selectable = dynamic_cast<const ISelectable*>(&note);
  // A note that does not offer ISelectable counts as not selected.
  return selectable && selection.Contains(selectable);
}

// The extreme note of the first chord: `better` picks the pitch that beats the best so far.
template <typename Better>
std::shared_ptr<ITieable> FirstChordExtreme(const Beam::NoteList& notes,
                                            std::shared_ptr<ITieable> result, int best,
                                            Better better) {
  const auto live = Live(notes);
  if (live.empty()) return nullptr;
  // Notes at a later tick are passed over: with pitches 40 and 44 at tick 0 and 50 at tick 240,
  // the top is 44. The result passed in is what comes back when no pitch beats the starting value.
  const Tick chordTick = live.front()->GetTick();
  for (const auto& note : live) {
    if (note->GetTick() == chordTick && better(note->GetPitch(), best)) {
      result = note;
      best = note->GetPitch();
    }
  }
  return result;
}

// The extreme note of the last chord: each new tick starts a new group.
template <typename Better>
std::shared_ptr<ITieable> LastChordExtreme(const Beam::NoteList& notes, int best, Better better) {
  const auto live = Live(notes);
  if (live.empty()) return nullptr;
  std::shared_ptr<ITieable> result;
  Tick groupTick = live.front()->GetTick();
  for (const auto& note : live) {
    // At a new tick the best is replaced even by a worse pitch, so that only the last chord
    // counts: 50 at tick 0, then 40 and 44 at tick 240, gives 44 as the top and 40 as the bottom.
    if (note->GetTick() != groupTick) {
      groupTick = note->GetTick();
      result = note;
      best = note->GetPitch();
    } else if (better(note->GetPitch(), best)) {
      result = note;
      best = note->GetPitch();
    }
  }
  return result;
}

const auto kAbove = [](int pitch, int best) { return pitch > best; };
const auto kBelow = [](int pitch, int best) { return pitch < best; };

}  // namespace

// A beam starts without notes and has no place of its own: its tick is kNoTick and its pitch -1.
Beam::Beam(const ConnectorOwner& owner, int leftPitch, int rightPitch, int orientation)
    : IBeam(owner.context, owner.song, owner.notifier, owner.undoManager, owner.track, owner.stave,
            kNoTick, -1, static_cast<int>(ObjectType::Beam), ObjectAttributes{}, 0, 0, 0, 0, 0,
            Links{}, false),
      orientation_(orientation),
      leftPitch_(leftPitch),
      rightPitch_(rightPitch) {}

int Beam::GetListType() const { return static_cast<int>(ListType::Extras); }
int Beam::GetObjectClass() const { return static_cast<int>(ObjectClass::Beam); }
std::string Beam::GetClassName() const { return "Beam"; }
std::string Beam::GetTypeName() const { return "Beam"; }

std::map<std::string, std::string> Beam::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  const char* side = orientation_ == kDown ? "Down" : (orientation_ == kUp ? "Up" : "");
  properties.try_emplace("orientation", side);
  properties.try_emplace("leftPitch", fmt::format("{0}", leftPitch_));
  properties.try_emplace("rightPitch", fmt::format("{0}", rightPitch_));
  std::string ids;
  for (const auto& weak : notes_) {
    const auto note = weak.lock();
    if (!ids.empty()) ids += ',';
    // An expired note is listed as 0, so the ids keep their places: "12,0,15".
    ids += fmt::format("{}", note ? note->GetId() : 0);
  }
  properties.try_emplace("notes", ids);
  return properties;
}

void Beam::BuildUndoObject() {
  // Without a song nothing is recorded. The clone carries the note list and both ends, so this
  // must run before any of them is changed.
  if (!LockSong(kUnableToLockSong)) return;
  RecordUndoSnapshot(Clone());
}

std::vector<std::shared_ptr<ITieable>> Beam::LiveNotes() const { return Live(notes_); }

void Beam::Disconnect() {
  const ITieable* self = this;
  for (const auto& note : LiveNotes()) {
    // A note that has meanwhile joined another beam keeps that link.
    if (note->GetBeam().get() == self) note->ClearBeam();
  }
}

int Beam::FixTrackMismatch(const Track* track) {
  BuildUndoObject();
  std::vector<std::shared_ptr<ITieable>> taken;
  // The stable partition keeps the remaining notes in their sorted order and tests each entry
  // once, so no note is taken twice. Expired entries stay and count in the size below.
  const auto kept = std::stable_partition(notes_.begin(), notes_.end(), [&](const auto& weak) {
    const auto note = weak.lock();
    if (!note || note->GetTrack().get() == track) return true;
    taken.push_back(note);
    return false;
  });
  notes_.erase(kept, notes_.end());
  // The notes are already out of the list when their link is cleared and their change announced.
  for (const auto& note : taken) {
    note->SetBeam(nullptr);
    note->AnnounceChanged();
  }
  // A beam needs two notes: with three, losing one gives 0, losing two gives
  // kTrackMismatchRemoved.
  return notes_.size() <= 1 ? kTrackMismatchRemoved : 0;
}

int Beam::FixStaveMismatch(std::shared_ptr<Stave> stave) {
  BuildUndoObject();
  std::vector<std::shared_ptr<ITieable>> taken;
  for (const auto& note : LiveNotes()) {
    // Notes that cannot take a beam are left in the list even when their stave differs.
    if (note->CanBeam() && note->GetStave() != stave) taken.push_back(note);
  }
  for (const auto& note : taken) EraseEntriesOf(note.get());
  for (const auto& note : taken) {
    note->SetBeam(nullptr);
    note->AnnounceChanged();
  }
  return notes_.size() <= 1 ? kStaveMismatchRemoved : 0;
}

void Beam::LButtonDblClk() {
  const auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  // The operation is opened first, so that the snapshots taken by SetOrientation fall into it.
  song->StartNewOperation(ResourceStrings::GetString(kFlipBeamName), kUndoableOperation);
  // Any orientation other than up turns into up.
  SetOrientation(orientation_ == kUp ? kDown : kUp);
}

geom::Rect<int> Beam::GetExtents() const { return {}; }
int Beam::GetDrawOrder() const { return kBeamDrawOrder; }

void Beam::SelectSpecial(const SelectCriteria& /*criteria*/) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  auto& selection = song->GetSelectList();
  const auto live = LiveNotes();
  // One selected note is enough to select the beam, whereas CheckIfAllNotesSelected asks for all
  // of them.
  if (std::ranges::any_of(live, [&](const auto& note) { return IsSelected(selection, *note); })) {
    selection.Add(std::static_pointer_cast<ISelectable>(shared_from_this()));
  }
}

bool Beam::IsOnSingleStave() const {
  const auto first = GetFirstNote();
  const auto stave = first ? first->GetStave() : nullptr;
  const auto live = LiveNotes();
  // True for a beam without live notes, as all_of is over an empty list.
  return std::ranges::all_of(live, [&](const auto& note) { return note->GetStave() == stave; });
}

bool Beam::IsOnSingleTrack() const {
  const auto first = GetFirstNote();
  const auto track = first ? first->GetTrack() : nullptr;
  const auto live = LiveNotes();
  return std::ranges::all_of(live, [&](const auto& note) { return note->GetTrack() == track; });
}

std::shared_ptr<ITieable> Beam::GetFirstAttached() const { return GetFirstNote(); }

bool Beam::CheckIfAllNotesSelected(bool /*withLinks*/) const {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return false;
  const auto& selection = song->GetSelectList();
  const auto live = LiveNotes();
  // Also true when no live note is left; RemoveNote tests for an empty list before it asks.
  return std::ranges::all_of(live, [&](const auto& note) { return IsSelected(selection, *note); });
}

void Beam::AnnounceAttachedChanged(const ITieable* /*except*/) const {
  for (const auto& note : LiveNotes()) {
    if (const auto* object = dynamic_cast<const MusicObjectImpl*>(note.get())) {
      // The notes are given this beam as the object to leave out, whatever was passed in.
      object->AnnounceAttachedChanged(this);
    }
  }
}

void Beam::SelectAttached() {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  for (const auto& note : LiveNotes()) {
    if (auto selectable = std::dynamic_pointer_cast<ISelectable>(note)) {
      song->GetSelectList().Add(selectable);
    }
  }
}

std::shared_ptr<IUndoable> Beam::Clone() const { return std::make_shared<Beam>(*this); }

void Beam::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  const auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  // A snapshot of another kind is ignored. The scope below has to be open before the copy, as it
  // acts around the whole restore.
  const auto other = std::dynamic_pointer_cast<Beam>(snapshot);
  if (!other) return;
  const RestoreUndoScopeExit scope(song, *this, other->GetTrack());
  CopyFrom(*other);
  MarkRestored();
}

void Beam::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // A source that is not a Beam throws std::bad_cast here, after the base fields have been copied.
  const auto& other = dynamic_cast<const Beam&>(source);
  orientation_ = other.orientation_;
  leftPitch_ = other.leftPitch_;
  rightPitch_ = other.rightPitch_;
  // Only the beam's list is copied; the notes' own links to their beam are not touched.
  if (&other != this) notes_ = other.notes_;
}

void Beam::SetStave(std::shared_ptr<Stave> stave) {
  if (IsLockedByTrack()) return;
  // The base version sets the beam's own stave, then the notes follow, so beam and notes stay
  // together.
  MusicObjectImpl::SetStave(stave);
  for (const auto& note : LiveNotes()) note->SetStave(stave);
}

void Beam::SetTrack(std::shared_ptr<Track> track) {
  if (IsLockedByTrack()) return;
  MusicObjectImpl::SetTrack(track);
  for (const auto& note : LiveNotes()) note->SetTrack(track);
}

// Being stable, the sort leaves notes of equal tick and pitch in the order in which they were
// added.
void Beam::SortNotes() { std::stable_sort(notes_.begin(), notes_.end(), NoteOrder); }

void Beam::EraseEntriesOf(const ITieable* note) {
  std::erase_if(notes_, [note](const auto& weak) {
    const auto entry = weak.lock();
    // Testing the entry first keeps expired ones in the list even when the note passed in is null.
    // Every entry of the note goes, should it be listed twice.
    return entry && entry.get() == note;
  });
}

void Beam::AddNote(std::shared_ptr<ITieable> note) {
  // The ends are not placed here, so a caller that adds several notes can call AutoBeam once at
  // the end.
  BuildUndoObject();
  notes_.push_back(note);
  SortNotes();
}

void Beam::RemoveNote(const std::shared_ptr<ITieable>& note) {
  BuildUndoObject();
  // The note goes first, so that the selection test below asks only about the notes that remain.
  EraseEntriesOf(note.get());
  // A command over the whole selection re-beams once it is done.
  if (!notes_.empty() && GetContext()->GetEditMode() == kSelectionEditMode &&
      CheckIfAllNotesSelected(false)) {
    return;
  }
  if (!notes_.empty()) AutoBeam();
  AnnounceChanged();
}

void Beam::UpdateNote(const std::shared_ptr<ITieable>& note) {
  if (IsLockedByTrack()) return;
  BuildUndoObject();
  // The note's tick or pitch may have changed, so it is taken out and sorted in afresh. A note
  // that was not in the list is added.
  EraseEntriesOf(note.get());
  notes_.push_back(note);
  SortNotes();
  AutoBeam();
  AnnounceChanged();
}

void Beam::MergeInto(std::shared_ptr<IBeam> target) {
  if (IsLockedByTrack() || !target) return;
  // The notes join the target while this beam still lists them; only then is the list emptied, and
  // the target places its ends once for all of them.
  for (const auto& note : LiveNotes()) note->JoinBeam(target);
  BuildUndoObject();
  notes_.clear();
  target->AutoBeam();
}

std::shared_ptr<ITieable> Beam::GetFirstNote() const {
  // Looks at the front entry alone: an empty list or an expired front gives null.
  return notes_.empty() ? nullptr : notes_.front().lock();
}

std::shared_ptr<ITieable> Beam::GetFirstTiedNote() const {
  for (const auto& note : LiveNotes()) {
    if (note->GetTieLeft() || note->GetTieRight()) return note;
  }
  return nullptr;
}

void Beam::SetOrientation(int orientation) {
  if (IsLockedByTrack() || orientation == orientation_) return;
  BuildUndoObject();
  orientation_ = orientation;
  // AutoBeam reads the orientation to choose the side of the notes, so it must follow the store.
  AutoBeam();
  for (const auto& note : LiveNotes()) {
    if (auto* stemmed = dynamic_cast<Note*>(note.get())) {
      stemmed->SetOrientation(static_cast<Orientation>(orientation));
      stemmed->AnnounceChanged();
    }
  }
  AnnounceChanged();
  AnnounceAttachedChanged(this);
}

bool Beam::SetEnd(int& end, int pitch) {
  if (IsLockedByTrack()) return false;
  const int clamped = std::clamp(pitch, kLowestPitch, kHighestPitch);
  // The clamped value is compared, so asking for more than the highest pitch when the end is
  // already there adds no snapshot and announces nothing.
  if (clamped == end) return false;
  BuildUndoObject();
  // The reference has to be one of the beam's own two ends, or the snapshot above would not cover
  // the change.
  end = clamped;
  AnnounceChanged();
  return true;
}

bool Beam::SetLeftPitch(int pitch) { return SetEnd(leftPitch_, pitch); }
bool Beam::SetRightPitch(int pitch) { return SetEnd(rightPitch_, pitch); }

// --- Placing the ends -------------------------------------------------------------------------

Beam::NoteExtremes Beam::GetNoteExtremes(const NoteList& notes) {
  NoteExtremes extremes;
  int highest = kNoBestLow;
  int lowest = kNoBestHigh;
  for (const auto& note : Live(notes)) {
    if (!extremes.first) extremes.first = note;
    extremes.last = note;
    // The strict comparison keeps the earlier note when pitches are equal.
    if (note->GetPitch() > highest) {
      highest = note->GetPitch();
      extremes.highest = note;
    }
    if (note->GetPitch() < lowest) {
      lowest = note->GetPitch();
      extremes.lowest = note;
    }
  }
  return extremes;
}

std::shared_ptr<ITieable> Beam::FirstChordTop(const NoteList& notes) {
  const auto live = Live(notes);
  if (live.empty()) return nullptr;
  // The first live note is the fallback, so the result is null only when no live note is left.
  return FirstChordExtreme(notes, live.front(), kNoBestLow, kAbove);
}

std::shared_ptr<ITieable> Beam::FirstChordBottom(const NoteList& notes) {
  return FirstChordExtreme(notes, nullptr, kNoBestHigh, kBelow);
}

std::shared_ptr<ITieable> Beam::LastChordTop(const NoteList& notes) {
  return LastChordExtreme(notes, kNoBestLow, kAbove);
}

std::shared_ptr<ITieable> Beam::LastChordBottom(const NoteList& notes) {
  return LastChordExtreme(notes, kNoBestHigh, kBelow);
}

std::shared_ptr<ITieable> Beam::PeakAboveLine(const NoteList& notes) {
  const auto left = FirstChordTop(notes);
  const auto right = LastChordTop(notes);
  if (!left || !right) return left;
  const double span = right->GetTick() - left->GetTick();
  // With a single chord there is no line to measure from, and the division below would be by 0.
  if (span <= 0) return left;
  const double rise = right->GetPitch() - left->GetPitch();
  std::shared_ptr<ITieable> peak;
  double best = -9999.0;
  for (const auto& note : Live(notes)) {
    const double along = (note->GetTick() - left->GetTick()) / span;
    // Height above the line between the tops of the outer chords. From 40 at tick 0 to 44 at tick
    // 480 the line stands at 42 at tick 240, so a note of pitch 45 there is 3 above it and becomes
    // the peak.
    const double height = note->GetPitch() - (rise * along + left->GetPitch());
    if (height > best) {
      best = height;
      peak = note;
    }
  }
  return peak;
}

std::shared_ptr<ITieable> Beam::PeakBelowLine(const NoteList& notes) {
  const auto left = FirstChordBottom(notes);
  const auto right = LastChordBottom(notes);
  if (!left || !right) return left;
  const double span = right->GetTick() - left->GetTick();
  if (span <= 0) return left;
  const double rise = right->GetPitch() - left->GetPitch();
  std::shared_ptr<ITieable> peak;
  double best = 9999.0;
  for (const auto& note : Live(notes)) {
    const double along = (note->GetTick() - left->GetTick()) / span;
    // The line is rounded to a whole pitch here, unlike in PeakAboveLine. From 40 to 41, a quarter
    // of the way along, it still counts as 40, so a note of pitch 40 there is on the line and the
    // first note stays the peak.
    const double depth = note->GetPitch() - (left->GetPitch() + RoundHalfAway(rise * along));
    if (depth < best) {
      best = depth;
      peak = note;
    }
  }
  return peak;
}

int Beam::BeamExtension() const {
  const auto config = GetContext()->GetConfig();
  return config ? config->GetInt32(kDefaultBeamExtensionKey, kDefaultBeamExtension)
                : kDefaultBeamExtension;
}

void Beam::AutoBeam() {
  BuildUndoObject();
  int extension = BeamExtension();
  const auto first = GetFirstNote();
  // With no note at the front the ends stay as they are.
  if (!first) return;
  // Integer halving: an extension of 7 becomes 3 for grace notes.
  if (first->IsGraceNote()) extension /= 2;

  const NoteList notes = notes_;
  const bool up = orientation_ == kUp;
  const auto left = up ? FirstChordTop(notes) : FirstChordBottom(notes);
  const auto right = up ? LastChordTop(notes) : LastChordBottom(notes);
  const auto peak = up ? PeakAboveLine(notes) : PeakBelowLine(notes);
  // If one of the three is not found, both ticks are 0, so the beam goes to PlaceFlat and the
  // division further down is not reached.
  const bool complete = left && right && peak;
  const int leftPitch = complete ? left->GetPitch() : 0;
  const int rightPitch = complete ? right->GetPitch() : 0;
  const Tick leftTick = complete ? left->GetTick() : 0;
  const Tick rightTick = complete ? right->GetTick() : 0;
  const Tick peakTick = complete ? peak->GetTick() : 0;
  const int level = complete ? peak->GetPitch() + (up ? extension : -extension) : 0;

  if (rightTick == leftTick) {
    PlaceFlat(level);
    return;
  }
  const int rise = rightPitch - leftPitch;
  // The line runs through the level over the peak, parallel to the outer notes. With 40 at tick 0,
  // 45 at 240, 44 at 480, stems up and an extension of 7, the level is 52 and the rise 4, so the
  // ends are 52 - 2 = 50 and 54.
  int leftEnd =
      level - static_cast<int>(std::trunc(static_cast<double>(rise) * (peakTick - leftTick) /
                                          (rightTick - leftTick)));
  int rightEnd = leftEnd + rise;
  if (std::abs(rightEnd - leftEnd) > kMaxSlope) {
    // The end nearer the notes moves, so the beam stays clear of them.
    if (up) {
      if (leftEnd > rightEnd) {
        rightEnd = leftEnd - kMaxSlope;
      } else {
        leftEnd = rightEnd - kMaxSlope;
      }
    } else if (leftEnd > rightEnd) {
      leftEnd = rightEnd + kMaxSlope;
    } else {
      rightEnd = leftEnd + kMaxSlope;
    }
  }
  // Each end is clamped by itself, and an end that keeps its pitch is not announced.
  SetLeftPitch(leftEnd);
  SetRightPitch(rightEnd);
}

void Beam::PlaceFlat(int level) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const bool up = orientation_ == kUp;
  const auto first = GetFirstNote();
  // When the first note is a demisemiquaver or shorter, the beam moves two further from the notes.
  if (first && first->GetDuration() <= song->GetCrotchetDuration() / kDemisemiquaverDivisor) {
    level += up ? kFlatShortNoteLift : -kFlatShortNoteLift;
  }
  // With stems up the beam lies one lower: level 52 gives 51, or 53 with the lift for short notes.
  // With stems down, 30 stays 30, or becomes 28.
  if (up) --level;
  SetLeftPitch(level);
  SetRightPitch(level);
}

}  // namespace qv
