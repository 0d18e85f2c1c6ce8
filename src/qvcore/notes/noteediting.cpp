// The note's part of the Edit Note and Edit Selected dialogs. Every typed text is read before
// anything is applied: a text that does not read changes nothing and is reported.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "notifier/notifiertypes.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/integertext.h"
#include "qvcore/notes/linkkind.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/records/editnoteargs.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// A null link, or one that is not a MusicObjectImpl, casts to null and is passed over, so callers
// may hand in empty links unchecked.
template <typename Connector>
void SnapshotConnector(const std::shared_ptr<Connector>& link) {
  if (const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(link)) {
    object->BuildUndoObject();
  }
}

// An empty text differs from the marker and so counts as given: it goes on to be read, and refused
// where it does not read.
bool Given(const std::string& text) { return text != records::kMultipleValues; }

// A typed text the edit refuses, named as the dialog names its field; a long text is cut.
Error Refused(std::string_view field, std::string_view text, std::string_view wanted) {
  constexpr std::size_t kShownBytes = 40;
  // The cut is made by Utf8Prefix rather than by a plain byte count, and the dots below are added
  // only when something was cut off. A short text such as abc gives: Horizontal offset "abc" is
  // not a number.
  const std::string_view shown = StringUtils::Utf8Prefix(text, kShownBytes);
  return Error::Make(fmt::format("{} \"{}{}\" is not {}.", field, shown,
                                 shown.size() < text.size() ? "..." : "", wanted));
}

// The whole text has to be one finite number. "1.5" reads, while "1.5mm" stops at the m and "1,5"
// at the comma, so ptr falls short of the end. from_chars skips no leading space and takes no plus
// sign, so " 2" and "+2" are refused as well.
Expected<double> ReadDouble(const std::string& text) {
  double value = 0.0;
  const auto* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // from_chars accepts "inf" and "nan" as numbers; the isfinite test keeps them out of the
  // position arithmetic.
  if (text.empty() || error != std::errc{} || ptr != end || !std::isfinite(value)) {
    QV_LOG_ERROR("unable to convert {} to double.", StringUtils::LoggedText(text));
    return std::unexpected(Refused("Horizontal offset", text, "a number"));
  }
  return value;
}

// The parser's own error is replaced by one that names the dialog field, since several fields
// share this reader.
Expected<Tick> ReadTick(const std::string& text, std::string_view field) {
  const auto value = StoiText(text);
  if (!value) {
    QV_LOG_ERROR("unable to convert {} to Tick.", StringUtils::LoggedText(text));
    return std::unexpected(Refused(field, text, "a whole number of ticks"));
  }
  return *value;
}

}  // namespace

// Tells whether a duration text would read, without changing the note. A text that starts with a
// sign is relative and skips the name lookup, so it has to be a number; without a name table,
// numbers are all that is accepted.
Expected<void> Note::CheckDurationText(std::string_view text) const {
  const bool relative = StartsWithSign(text);
  const NoteDurationNames* names = GetContext()->GetNoteDurationNames();
  if (!relative && names && names->Contains(text)) return {};
  const auto number = StoiText(text);
  if (!number) return std::unexpected(number.error());
  return {};
}

// The patch number is the place of the name in the context's patch list, compared exactly; with
// duplicate names the first wins. The name for the layer's patch is tested first and gives
// kPatchFromTrack instead of an index.
Expected<std::uint16_t> Note::PatchFromName(const std::string& name) const {
  if (name == records::kUsePatchFromLayer) return kPatchFromTrack;
  const auto patches = GetContext()->GetPatchList();
  for (std::size_t i = 0; i < patches.size(); ++i) {
    if (patches[i] == name) return static_cast<std::uint16_t>(i);
  }
  return std::unexpected(Error::Make(fmt::format("unable to find patch {} in patch list", name)));
}

// Takes the note out of its beam and dissolves the beam when too few notes remain. Without a beam,
// or when the song cannot be locked, nothing changes. The local beam pointer keeps the object
// alive after ClearBeam drops the note's own link.
void Note::LeaveBeam() {
  const auto beam = std::dynamic_pointer_cast<Beam>(GetLinks().beam);
  if (!beam) return;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  beam->RemoveNote(std::static_pointer_cast<ITieable>(shared_from_this()));
  ClearBeam();
  // A beam needs two notes. From a beam of three, two remain and it stays; from a beam of two, one
  // remains, so that note's link is cleared before the beam leaves the song's list. Entries are
  // weak and may have expired, hence the lock.
  if (beam->NoteCount() < 2) {
    for (const auto& entry : beam->GetNotes()) {
      if (const auto remaining = entry.lock()) remaining->ClearBeam();
    }
    song->DetachFromList(beam, kQuietDetach);
  }
}

// Cuts each kind of link on both sides of the note, then the beam, which is no LinkKind and has
// its own way out.
void Note::Disconnect() {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  for (const LinkKind& kind : kLinkKinds) {
    DisconnectLink(*song, kind, true);
    DisconnectLink(*song, kind, false);
  }
  LeaveBeam();
}

// Cuts one link at both ends and takes it out of the song. The accessors come from the kind as
// member pointers, so ties and the other kinds share this code. For a left link this note is the
// right end, and the other note is the one the link comes from.
void Note::DisconnectLink(ISong& song, const LinkKind& kind, bool left) {
  const auto link = left ? ((*this).*kind.left)() : ((*this).*kind.right)();
  if (!link) return;
  // Kept to compare identity: the other note's link is cleared only if it is this very object, so
  // a different link it may hold on that side survives.
  const ITie* self = link.get();
  if (const auto other = left ? link->GetTieFrom() : link->GetTieTo()) {
    const auto otherLink = left ? ((*other).*kind.right)() : ((*other).*kind.left)();
    if (otherLink.get() == self) ((*other).*(left ? kind.setRight : kind.setLeft))(nullptr);
  }
  // The ends are cleared only after the other note was read from them above. The local link keeps
  // the object alive while both notes let go of it, so it can still be detached from the song.
  link->SetTieFrom(nullptr);
  link->SetTieTo(nullptr);
  ((*this).*(left ? kind.setLeft : kind.setRight))(nullptr);
  if (const auto connector = std::dynamic_pointer_cast<IPersistable>(link)) {
    song.DetachFromList(connector, kQuietDetach);
  }
}

// Completes a move to a new stave, tick and pitch. While the player is playing, or when the song
// or the target stave is gone, the note stays as it was.
void Note::FinishMove(const CursorPos& position, int pitch) {
  if (GetContext()->GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing)) return;
  if (!LockSong(kLockSongFailed)) return;
  const auto stave = position.location.stave.lock();
  if (!stave) return;
  const Links& links = GetLinks();
  // The undo objects of the beam, the links and the note are all built before the first setter
  // runs, because moving the note also alters its ties and beams. Built later, they would hold the
  // moved state.
  SnapshotConnector(links.beam);
  for (const auto& link : {links.tieLeft, links.tieRight, links.slurLeft, links.slurRight,
                           links.tupletLeft, links.tupletRight}) {
    SnapshotConnector(link);
  }
  BuildUndoObject();
  SetPitch(pitch);
  SetStave(stave);
  // The tick comes last, so ties and beams are fixed with the new pitch and stave already in
  // place.
  SetBeatAndFixTiesAndBeams(position.location.tick);
  AnnounceChanged();
}

// The beam is given the same direction, so that the note and its beam agree.
void Note::TurnStem(bool down) {
  const Orientation orientation = down ? Orientation::Down : Orientation::Up;
  SetOrientation(orientation);
  if (const auto beam = GetBeam()) beam->SetOrientation(static_cast<int>(orientation));
}

Expected<void> Note::CheckEditNote(const records::EditNoteArgs& args) const {
  // substr is valid on an empty name. An empty name or an unknown letter gives no step to test, so
  // the limits are not applied then.
  const std::int32_t letter = PitchUtils::NoteLetterIndex(args.noteName.substr(0, 1));
  if (!args.noteName.empty() && letter >= 0) {
    const std::int64_t step = PitchUtils::StepInOctave(args.octave, letter);
    const ScorePitchLimits limits = ScorePitchLimits::Of(*GetContext()->GetConfig());
    // A note already outside may keep its step; the edit moves none there.
    if (step != GetPitch() && !limits.Contains(step)) {
      return std::unexpected(Error::Make(limits.NoteOutside(step)));
    }
  }
  // An empty duration means the field is left alone; the after-touch text, by contrast, is parsed
  // even when empty.
  if (!args.duration.empty()) {
    if (auto checked = CheckDurationText(args.duration); !checked) return checked;
  }
  if (const auto parsed = ParseAfterTouchText(args.afterTouch); !parsed) {
    return std::unexpected(parsed.error());
  }
  return {};
}

// Returns nothing, so a refusal is left in lastEditError for the caller to find, and the note
// keeps its values.
void Note::EditNote(const records::EditNoteArgs& args, int passOn) {
  if (const auto checked = CheckEditNote(args); !checked) {
    QV_LOG_ERROR("note not edited: {}", checked.error());
    extras_.Edit().lastEditError = checked.error();
    return;
  }
  // An edit that passes the check clears the error left by an earlier refusal. The reset comes
  // before ReleaseDefaultExtras, which could otherwise still find the error set.
  if (extras_.IsHeld()) {
    extras_.Edit().lastEditError.reset();
    ReleaseDefaultExtras();
  }
  BaseNoteImpl::EditNote(args, passOn);
}

// Applies the arguments that CheckEditNote has read; that is why the results of the duration and
// pitch setters are dropped here.
void Note::EditNote_(const records::EditNoteArgs& args, int passOn) {
  if (!LockSong(kLockSongFailed)) return;
  const bool allowDoubleDots = passOn == 1;
  SetVelocityValue(args.velocity);
  if (!args.duration.empty()) (void)SetDurationFromText(args.duration, allowDoubleDots);
  SetPatch(args.patch);
  (void)BaseNoteImpl::SetPitch(std::to_string(args.octave), args.noteName,
                               AccidentalFromIndex(args.accidentalIndex));
  TurnStem(args.stemDown);
  // Taken before SetGraceType below, after which the old and new values could no longer be
  // compared. With graceNote true and a stored type of 0, 1 != 0 counts as a change.
  const bool graceChanges = (args.graceNote ? 1 : 0) != GetGraceType();
  // CanBeam is asked after the new duration is set, so a note whose new length cannot be beamed
  // leaves its beam even if detaching was not asked for.
  if (args.detachBeam || !CanBeam() || (graceChanges && GetBeam())) LeaveBeam();
  SetAccent(ArticulationFromName(args.accentName));
  SetHeadFlipped(args.headFlipped);
  SetHeadType(args.drumHead ? HeadType::Drum : HeadType::Normal);
  SetGraceType(args.graceNote ? 1 : 0);
  SetTripletFlag(args.tripletNote ? 1 : 0);
  SetTailHidden(args.hideTail);
  const auto track = GetTrack();
  // A note without a track takes the after-touch; one on a track takes it only if the track is
  // editable.
  if (!track || track->IsEditable()) {
    if (const auto points = ParseAfterTouchText(args.afterTouch)) SetAfterTouch(*points);
  }
  AnnounceAttachedChanged(this);
}

// Stops at the first field that fails, with the base class checks first. Fields still holding the
// multiple-values marker are skipped, and pitch texts are read only when the edit applies a pitch.
Expected<void> Note::CheckEditSelected(const records::EditSelectedArgs& args) const {
  if (auto checked = BaseNoteImpl::CheckEditSelected(args); !checked) return checked;
  if (records::AppliesPitch(args)) {
    if (auto checked = CheckPitchTexts(args.octave, args.noteName); !checked) return checked;
  }
  if (Given(args.velocity) && !VelocityFromText(args.velocity)) {
    return std::unexpected(Refused("Velocity", args.velocity, "a number"));
  }
  // The parser's error is dropped for one that names the field and says what it accepts.
  if (Given(args.duration) && !CheckDurationText(args.duration)) {
    return std::unexpected(
        Refused("Duration", args.duration, "a note length or a number of ticks"));
  }
  if (Given(args.patchName)) {
    if (const auto patch = PatchFromName(args.patchName); !patch) {
      return std::unexpected(patch.error());
    }
  }
  if (Given(args.horizontalOffset)) {
    if (const auto offset = ReadDouble(args.horizontalOffset); !offset) {
      return std::unexpected(offset.error());
    }
  }
  // The pairs point at the strings in args instead of copying them, and carry the field name for
  // the message.
  for (const auto& [text, field] : {std::pair{&args.playStartOffset, "Play start offset"},
                                    std::pair{&args.durationOffset, "Duration offset"}}) {
    if (!Given(*text)) continue;
    if (const auto ticks = ReadTick(*text, field); !ticks) return std::unexpected(ticks.error());
  }
  return {};
}

Expected<void> Note::EditSelected(const records::EditSelectedArgs& args) {
  if (auto checked = CheckEditSelected(args); !checked) {
    QV_LOG_ERROR("{}", checked.error());
    return checked;
  }
  return BaseNoteImpl::EditSelected(args);
}

void Note::EditSelectedPitch(const records::EditSelectedArgs& args) {
  if (auto set = SetPitch(args.octave, args.noteName, args.accidental); !set) {
    QV_LOG_ERROR("{}", set.error());
  }
}

// Applies only what was given: texts that differ from the marker and optionals that hold a value.
// Texts are read again here, and one that fails to read leaves its property as it was.
void Note::EditSelected_(const records::EditSelectedArgs& args) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  if (Given(args.velocity)) (void)SetVelocity(args.velocity);
  if (Given(args.duration)) (void)SetDurationFromText(args.duration, AllowsDoubleDots());
  if (Given(args.patchName)) {
    if (const auto patch = PatchFromName(args.patchName)) SetPatch(*patch);
  }
  if (args.stemDown) TurnStem(*args.stemDown);
  const auto beam = std::dynamic_pointer_cast<Beam>(GetLinks().beam);
  // Testing graceNote asks whether a value was given, so false counts as much as true. If all
  // notes of the beam are selected they change together and the beam may stay; if only some are,
  // this note leaves it.
  if (args.detachBeam || (args.graceNote && beam && !beam->CheckIfAllNotesSelected(false))) {
    LeaveBeam();
  }
  if (args.headFlipped) SetHeadFlipped(*args.headFlipped);
  if (Given(args.accentName)) SetAccent(ArticulationFromName(args.accentName));
  if (args.drumHead) SetHeadType(*args.drumHead ? HeadType::Drum : HeadType::Normal);
  if (args.tripletNote) SetTripletFlag(*args.tripletNote ? 1 : 0);
  if (args.graceNote) SetGraceType(*args.graceNote ? 1 : 0);
  if (Given(args.horizontalOffset)) {
    if (const auto offset = ReadDouble(args.horizontalOffset)) {
      // The typed offset is in the active units and is stored multiplied by their factor: with a
      // factor of 2.0, a typed 1.5 is stored as 3.0. AddToReadout divides by the same factor.
      SetXAdjust(*offset * GetContext()->GetActiveUnitsToQvUnits());
    }
  }
  if (Given(args.playStartOffset)) {
    if (const auto ticks = ReadTick(args.playStartOffset, "Play start offset"))
      SetPlayTickOffset(*ticks);
  }
  if (Given(args.durationOffset)) {
    if (const auto ticks = ReadTick(args.durationOffset, "Duration offset"))
      SetPlayDurationTickOffset(*ticks);
  }
}

}  // namespace qv
