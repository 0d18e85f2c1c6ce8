// The note's answers to a double-click and to the selection commands.
#include <fmt/format.h>

#include <unordered_set>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/model/selectionreadout.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// As the patch criterion, this value lets notes of any patch through.
constexpr int kAnyPatch = 65534;

// A null object, or one that is not selectable, is passed over.
void Select(ISong& song, const std::shared_ptr<ITieable>& object) {
  if (const auto selectable = std::dynamic_pointer_cast<ISelectable>(object)) {
    song.GetSelectList().Add(selectable);
  }
}

}  // namespace

void Note::LButtonDblClk() { DoubleClick(DisplayObjectType::Note); }

// An accidental toggles its display; otherwise a beamed note flips its head and an unbeamed one
// its stem. Each case opens its undoable operation before changing anything, so the change falls
// within it.
void Note::DoubleClick(DisplayObjectType kind) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  if (kind == DisplayObjectType::NoteAccident) {
    song->StartNewOperation("Toggle SharpOrFlat", kUndoableOperation);
    ShowAccidentalKeepingKeys(!showAccidental_);
  } else if (GetBeam()) {
    song->StartNewOperation("Flip Note Head", kUndoableOperation);
    SetHeadFlipped(!isHeadFlipped_);
  } else {
    song->StartNewOperation("Flip Note Stem", kUndoableOperation);
    SetOrientation(orientation_ == Orientation::Up ? Orientation::Down : Orientation::Up);
  }
  AnnounceChanged();
  AnnounceAttachedChanged(this);
}

// The command is a DisplayObjectType as a number; anything but the accidental opens the note
// editor. The change is announced only when the editor reports one.
void Note::EditObject(int command) {
  IObjectEditors* editors = GetContext()->GetObjectEditors();
  if (!editors) return;
  const auto self = std::static_pointer_cast<Note>(shared_from_this());
  const bool changed = command == static_cast<int>(DisplayObjectType::NoteAccident)
                           ? editors->EditAccidental(self)
                           : editors->EditNote(self);
  if (changed) AnnounceChanged();
}

// Selects a whole chain of tied notes with its ties and beams. It first goes back to the chain's
// leftmost note, then selects rightwards: started on B of A-B-C, it steps back to A and selects A,
// B and C.
void Note::SelectAttachedNotes() {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  std::shared_ptr<ITieable> note = std::static_pointer_cast<ITieable>(shared_from_this());
  // A note with no tie of its own may still sit in a beam that has a tied note; the walk then
  // starts from that one.
  if (!GetTieLeft() && !GetTieRight()) {
    if (const auto beam = std::dynamic_pointer_cast<Beam>(GetBeam())) {
      if (const auto tied = beam->GetFirstTiedNote()) note = tied;
    }
  }
  // A chain read from a damaged file may loop: each walk visits a note once.
  std::unordered_set<const ITieable*> visited{note.get()};
  for (auto tie = note->GetTieLeft(); tie && tie->GetTieFrom(); tie = note->GetTieLeft()) {
    if (!visited.insert(tie->GetTieFrom().get()).second) break;
    note = tie->GetTieFrom();
  }
  // The forward walk passes the same notes as the backward one, so the record has to be emptied or
  // it would stop at once.
  visited.clear();
  while (note && visited.insert(note.get()).second) {
    Select(*song, note);
    const auto tie = note->GetTieRight();
    if (tie) Select(*song, std::dynamic_pointer_cast<ITieable>(tie));
    if (const auto beam = note->GetBeam()) {
      Select(*song, std::dynamic_pointer_cast<ITieable>(beam));
      beam->SelectAttached();
    }
    // Without a right tie, or with a tie that has no right end, the note becomes null and the walk
    // ends.
    note = tie ? tie->GetTieTo() : nullptr;
  }
}

// A note has to meet every criterion. A missing track or stave, an extra1 of 0 and an extra2 of
// kAnyPatch each match all notes. Pitch and tick ranges include both ends: from 480 to 960 takes
// notes at 480 and at 960.
void Note::SelectSpecial(const SelectCriteria& criteria) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  // The control flag decides whether the pitch range is compared with the MIDI pitch or with the
  // note's written pitch.
  const int pitch =
      GetContext()->GetControlFlags().useMidiForNoteComparison ? GetMidiPitch() : GetPitch();
  const bool matches = (!criteria.track || criteria.track == GetTrack()) &&
                       (!criteria.stave || criteria.stave == GetStave()) &&
                       (criteria.extra1 == 0 || criteria.extra1 == duration_) &&
                       criteria.pitchFrom <= pitch && pitch <= criteria.pitchTo &&
                       criteria.tickFrom <= GetTick() && GetTick() <= criteria.tickTo &&
                       (criteria.extra2 == kAnyPatch || criteria.extra2 == patch_);
  if (matches) Select(*song, std::static_pointer_cast<ITieable>(shared_from_this()));
}

void Note::AddToReadout(SelectionReadout& readout) const {
  const auto song = GetSongLink().lock();
  IQVContext& context = *GetContext();
  // The bar position needs the song's globals and crotchet length, so a note whose song is gone
  // adds no position but still adds the rest.
  if (song) {
    const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
    readout.positions.insert(fmt::format(
        "{}", bl::TimeSigUtils::BarBeatTickForTick(song->GetGlobalsList(), GetTick(),
                                                   song->GetCrotchetDuration(), meter.numerator,
                                                   meter.denominator, 1)));
  }
  readout.velocities.insert(velocity_);
  readout.durations.insert(duration_);
  // A patch number beyond the end of the list adds no name, which also keeps the index within
  // range.
  if (patch_ == kPatchFromTrack) {
    readout.patchNames.insert(records::kUsePatchFromLayer);
  } else if (const auto patches = context.GetPatchList(); patch_ < patches.size()) {
    readout.patchNames.insert(patches[patch_]);
  }
  if (const auto track = GetTrack()) readout.trackNames.insert(track->GetName());
  if (const auto stave = GetStave()) readout.staveNames.insert(stave->GetName());
  // Shown as Edit Selected reads it back, so an unchanged channel stays unchanged.
  const int shownBase = context.GetControlFlags().oneBasedChannels ? 1 : 0;
  // The layer marker is tested before the base is added, so it is never shown as a number. With
  // one-based channels a stored 0 is shown as "1".
  readout.channels.insert(GetChannel() == kChannelFromTrack
                              ? std::string(records::kUseChannelFromLayer)
                              : std::to_string(GetChannel() + shownBase));
  readout.midiPitches.insert(GetMidiPitch());
  readout.spelledPitches.insert({GetPitch() - 7, GetAccidental()});
  readout.headFlipped.insert(isHeadFlipped_);
  readout.headTypes.insert(static_cast<int>(headType_));
  readout.tripletFlags.insert(GetTripletFlag() != 0 ? 1 : 0);
  readout.graceTypes.insert(GetGraceType());
  readout.orientations.insert(static_cast<int>(orientation_));
  readout.accents.insert(static_cast<int>(accent_));
  const double units = context.GetActiveUnitsToQvUnits();
  // A factor of 0 shows 0.00 instead of dividing by it. Otherwise a stored 3.0 with a factor of
  // 2.0 is shown as "1.50".
  readout.xOffsets.insert(fmt::format("{:.{}f}", units == 0.0 ? 0.0 : GetXAdjust() / units, 2));
  readout.playStartOffsets.insert(GetPlayTickOffset());
  readout.playDurationOffsets.insert(GetPlayDurationTickOffset());
}

}  // namespace qv
