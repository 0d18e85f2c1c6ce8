// The attach operations of music objects: beams, ties, slurs and tuplets made through the
// connector factory and joined to the objects they link.

#include <memory>
#include <unordered_set>

#include "common/log.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/islur.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/ituplet.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorfactory.h"

namespace qv {
namespace {

// The orientation 0 here is a placeholder; AddTie works on a copy and sets the side from the
// starting note.
constexpr CurveShape kTieShape{.orientation = 0, .startGap = 2, .endGap = 2, .midOffset = 4};
// A new slur ends a gap from its notes' heads, or a gap beyond a stem end on the stems' side,
// so that it never hangs off into the room between systems.
constexpr CurveShape kSlurShape{.orientation = 0, .startGap = 5, .endGap = 5, .midOffset = 20};
// A new tuplet's bracket lies close along its notes' beam or stem ends, its number half a gap
// beyond it, so that both stand beside the notes and not in the next stave's room.
constexpr CurveShape kTupletShape{.orientation = 0, .startGap = 5, .endGap = 5, .midOffset = 5};
// Count handed to the factory for a new tuplet; AddTuplet then replaces it with the number its
// caller asked for.
constexpr int kNewTupletCount = 3;

// Which of the three kinds of curve an attach operation works on.
enum class CurveKind { Tie, Slur, Tuplet };

// Slur and tuplet links come back as ITie too, which lets the checks below treat the three kinds
// alike.
std::shared_ptr<ITie> LeftLink(const ITieable& object, CurveKind kind) {
  switch (kind) {
    case CurveKind::Tie:
      return object.GetTieLeft();
    case CurveKind::Slur:
      return object.GetSlurLeft();
    case CurveKind::Tuplet:
      return object.GetTripletLeft();
  }
  // Reached only for a value outside the enum, which is possible because AttachRefused casts a
  // plain int to CurveKind.
  return nullptr;
}

std::shared_ptr<ITie> RightLink(const ITieable& object, CurveKind kind) {
  switch (kind) {
    case CurveKind::Tie:
      return object.GetTieRight();
    case CurveKind::Slur:
      return object.GetSlurRight();
    case CurveKind::Tuplet:
      return object.GetTripletRight();
  }
  return nullptr;
}

// Whether the chain of the kind that runs on from `start` reaches `target`; a chain that
// loops back is walked once.
bool ChainReaches(const ITieable& start, const ITieable* target, CurveKind kind) {
  std::unordered_set<const ITieable*> visited{&start};
  // Owns the object that the raw loop pointer refers to, so it must outlive each pass of the loop.
  std::shared_ptr<ITieable> next;
  for (const ITieable* object = &start; object != nullptr; object = next.get()) {
    if (object == target) return true;
    const auto link = RightLink(*object, kind);
    next = link ? link->GetTieTo() : nullptr;
    // A second visit to an object means the chain loops without having met the target; without
    // this test the walk would never end.
    if (next && !visited.insert(next.get()).second) return false;
  }
  return false;
}

// Sets both ends of the link, the right side of start and the left side of end. Existing links are
// overwritten without a check, so AttachRefused has to run first.
void JoinByCurve(ITieable& start, ITieable& end, const std::shared_ptr<ITie>& curve,
                 CurveKind kind) {
  switch (kind) {
    case CurveKind::Tie:
      start.SetTieRight(curve);
      end.SetTieLeft(curve);
      return;
    case CurveKind::Slur:
      start.SetSlurRight(curve);
      end.SetSlurLeft(curve);
      return;
    case CurveKind::Tuplet:
      start.SetTripletRight(curve);
      end.SetTripletLeft(curve);
      return;
  }
}

// Without a handler the answer is false, which TieWarningsDeclined takes as a no.
bool Warn(const LinkWarningFn& warn, int code) { return warn ? warn(code) : false; }

// A new connector takes its surroundings from the object the attach was called on. The refusal
// checks have already made sure that the other object has the same track and stave.
ConnectorOwner OwnerOf(const MusicObjectImpl& object) {
  return ConnectorOwner{.context = object.GetContext(),
                        .song = object.GetSongLink(),
                        .notifier = object.GetNotifier(),
                        .undoManager = object.GetUndoManager(),
                        .track = object.GetTrack(),
                        .stave = object.GetStave()};
}

IConnectorFactory* RequireFactory() {
  auto* factory = ConnectorFactory::Get();
  if (!factory) QV_LOG_ERROR("no connector factory installed");
  return factory;
}

}  // namespace

// Checks the obstacles no answer can override: the handler is told the code of the first one
// found, but its reply is ignored. The kind travels as an int because CurveKind is local to this
// source file. Nothing is changed here, so a refused attach leaves both objects as they were.
bool MusicObjectImpl::AttachRefused(const std::shared_ptr<ITieable>& other, int kind,
                                    const LinkWarningFn& warn) const {
  const auto curve = static_cast<CurveKind>(kind);
  int code = -1;
  if (LeftLink(*other, curve)) {
    code = linkcode::kOtherAlreadyLinkedLeft;
  } else if (RightLink(*this, curve)) {
    code = linkcode::kAlreadyLinkedRight;
  } else if (other->GetTrack() != GetTrack()) {
    code = linkcode::kTracksDiffer;
  } else if (other->GetStave() != GetStave()) {
    code = linkcode::kStavesDiffer;
  } else if (other.get() == static_cast<const ITieable*>(this)) {
    // Has to come before the chain test, since ChainReaches would also report true for the object
    // itself and give the other code.
    code = linkcode::kLinkToItself;
  } else if (ChainReaches(*other, this, curve)) {
    // The other object already leads to this one: the link would close a loop.
    code = linkcode::kOtherAlreadyLinkedLeft;
  }
  if (code < 0) return false;
  Warn(warn, code);
  return true;
}

// These obstacles can be overridden: the tie goes ahead if the handler answers true to each
// question. With no handler, any mismatch declines it. An accidental difference is asked about
// only when the pitches agree, so one pair raises at most two questions.
bool MusicObjectImpl::TieWarningsDeclined(const std::shared_ptr<ITieable>& other,
                                          const LinkWarningFn& warn) const {
  const auto* otherObject = dynamic_cast<const MusicObjectImpl*>(other.get());
  if (other->GetPitch() != pitch_) {
    if (!Warn(warn, linkcode::kTiePitchesDiffer)) return true;
  } else if (otherObject && otherObject->accidental_ != accidental_) {
    if (!Warn(warn, linkcode::kTieAccidentalsDiffer)) return true;
  }
  // The second note must begin exactly where the first stops sounding: from tick 480 with a play
  // duration of 240, it has to stand at 720.
  if (other->GetTick() != tick_ + GetPlayDuration()) {
    if (!Warn(warn, linkcode::kTieNotAdjacent)) return true;
  }
  return false;
}

bool MusicObjectImpl::BeamRefused(const ISong& song, const std::shared_ptr<ITieable>& other,
                                  const LinkWarningFn& warn) const {
  const auto refuse = [&warn](int code) {
    Warn(warn, code);
    return true;
  };
  // The null test matters: two unbeamed notes would otherwise compare equal and be refused as
  // sharing a beam.
  if (GetLinks().beam && GetLinks().beam == other->GetBeam()) return refuse(linkcode::kSameBeam);
  if (other->GetTrack() != GetTrack()) return refuse(linkcode::kBeamTracksDiffer);
  if (other->GetStave() != GetStave()) return refuse(linkcode::kBeamStavesDiffer);
  if (other.get() == static_cast<const ITieable*>(this)) return refuse(linkcode::kBeamToItself);

  const Tick crotchet = song.GetCrotchetDuration();
  const Tick duration = GetDuration();
  const Tick otherDuration = other->GetDuration();
  // Both notes must be shorter than a crotchet to take this path; a quaver with a crotchet falls
  // through to the chord test and, if unbeamed, fails there on its duration.
  if (duration < crotchet && otherDuration < crotchet) {
    return graceType_ != other->GetGraceType() && refuse(linkcode::kBeamGraceMismatch);
  }
  // Crotchets and longer beam only as one chord.
  bool chord = false;
  // For a note already beamed, the other is measured against the beam's first note instead of this
  // one.
  if (GetLinks().beam) {
    const auto first = GetLinks().beam->GetFirstNote();
    chord = first && first->GetTick() == other->GetTick() && first->GetDuration() == otherDuration;
  } else {
    // The upper limit shuts out semibreves and longer: with a crotchet of 480 ticks, the duration
    // must be below 1920.
    chord = tick_ == other->GetTick() && duration == otherDuration && otherDuration < 4 * crotchet;
  }
  return !chord && refuse(linkcode::kBeamNotAChord);
}

// This object's beam survives and takes over the notes of the other. Both beams are held in local
// pointers, because the notes' own links change during the merge and the absorbed beam must last
// until it is out of the list. The layout is redone here whatever autoBeam says.
void MusicObjectImpl::JoinTwoBeams(ISong& song, MusicObjectImpl& other) {
  const auto beam = GetLinks().beam;
  const auto otherBeam = other.GetLinks().beam;
  otherBeam->AnnounceDeleted();
  otherBeam->AttachToNotes(beam);
  song.GetSelectList().Remove(static_cast<const ISelectable*>(otherBeam.get()));
  song.DetachFromList(otherBeam, kQuietDetach);
  beam->AutoBeam();
  beam->AnnounceChanged();
  AnnounceChanged();
  other.AnnounceChanged();
}

void MusicObjectImpl::MakeBeamWith(ISong& song, MusicObjectImpl& other, bool autoBeam) {
  auto* factory = RequireFactory();
  if (!factory) return;
  // The beam's two end pitches start 8 above their notes; with autoBeam set, AutoBeam runs once
  // both notes are in.
  auto beam = factory->MakeBeam(OwnerOf(*this), pitch_ + 8, other.pitch_ + 8, GetOrientation());
  song.AddToList(beam);
  // The link is kept on both sides: each note points to the beam, and the beam lists the note.
  SetBeam(beam);
  other.SetBeam(beam);
  beam->AddNote(shared_from_this());
  beam->AddNote(other.shared_from_this());
  if (autoBeam) beam->AutoBeam();
  song.GetSelectList().Remove(static_cast<const ISelectable*>(beam.get()));
  if (autoBeam) {
    beam->AnnounceChanged();
    AnnounceChanged();
    other.AnnounceChanged();
  }
}

// Joins two notes by one of three routes: two beams are merged, two unbeamed notes get a new beam,
// and a single unbeamed note enters the beam of the other. With autoBeam false, the last two
// routes neither lay out the beam nor announce changes.
bool MusicObjectImpl::AddBeam(std::shared_ptr<ITieable> other, bool autoBeam, LinkWarningFn warn) {
  auto song = LockSong(kLockSongFailed);
  if (!song || IsPlaying() || !other) return false;
  if (BeamRefused(*song, other, warn)) return false;
  // The pointer cast is needed because the beam helpers work on MusicObjectImpl members that
  // ITieable does not offer.
  auto otherObject = std::dynamic_pointer_cast<MusicObjectImpl>(other);
  if (!otherObject) return false;

  const auto beam = GetLinks().beam;
  const auto otherBeam = otherObject->GetLinks().beam;
  if (beam && otherBeam) {
    JoinTwoBeams(*song, *otherObject);
  } else if (!beam && !otherBeam) {
    MakeBeamWith(*song, *otherObject, autoBeam);
  } else {
    const auto& joined = beam ? beam : otherBeam;
    MusicObjectImpl& joining = beam ? *otherObject : *this;
    joining.SetBeam(joined);
    joined->AddNote(joining.shared_from_this());
    if (autoBeam) {
      joined->AutoBeam();
      joined->AnnounceChanged();
      joining.AnnounceChanged();
    }
  }
  return true;
}

bool MusicObjectImpl::AddTie(std::shared_ptr<ITieable> other, LinkWarningFn warn) {
  if (IsPlaying() || !other) return false;
  if (AttachRefused(other, static_cast<int>(CurveKind::Tie), warn)) return false;
  // Asked after the firm refusals, so that nobody is questioned about a tie that could not be made
  // anyway.
  if (TieWarningsDeclined(other, warn)) return false;
  auto song = LockSong(kLockSongFailed);
  auto* factory = RequireFactory();
  if (!song || !factory) return false;
  CurveShape shape = kTieShape;
  // The tie takes the opposite side to the note's orientation: 1 gives 0, and anything else gives
  // 1.
  shape.orientation = GetOrientation() != 1 ? 1 : 0;
  auto tie = factory->MakeTie(OwnerOf(*this), shared_from_this(), other, shape);
  JoinByCurve(*this, *other, tie, CurveKind::Tie);
  song->AddToList(tie);
  return true;
}

bool MusicObjectImpl::AddSlur(std::shared_ptr<ITieable> other, LinkWarningFn warn) {
  if (IsPlaying() || !other) return false;
  if (AttachRefused(other, static_cast<int>(CurveKind::Slur), warn)) return false;
  auto song = LockSong(kLockSongFailed);
  auto* factory = RequireFactory();
  if (!song || !factory) return false;
  CurveShape shape = kSlurShape;
  shape.orientation = GetOrientation() != 1 ? 1 : 0;
  // Held as ITie because JoinByCurve and the link setters take that base type.
  std::shared_ptr<ITie> slur = factory->MakeSlur(OwnerOf(*this), shared_from_this(), other, shape);
  JoinByCurve(*this, *other, slur, CurveKind::Slur);
  song->AddToList(slur);
  return true;
}

// Links a pair with a tuplet the caller already has, so one tuplet can be passed for several pairs
// in turn.
bool MusicObjectImpl::AddTuplet(std::shared_ptr<ITieable> other, std::shared_ptr<ITuplet> tuplet,
                                LinkWarningFn warn) {
  if (IsPlaying() || !other || !tuplet) return false;
  if (AttachRefused(other, static_cast<int>(CurveKind::Tuplet), warn)) return false;
  auto song = LockSong(kLockSongFailed);
  if (!song) return false;
  JoinByCurve(*this, *other, tuplet, CurveKind::Tuplet);
  // A tuplet that already stands in the song is linked, not entered a second time.
  if (!song->Contains(tuplet)) song->AddToList(tuplet);
  return true;
}

bool MusicObjectImpl::AddTuplet(std::shared_ptr<ITieable> other, int numberToShow, bool visible,
                                LinkWarningFn warn) {
  if (IsPlaying() || !other) return false;
  if (AttachRefused(other, static_cast<int>(CurveKind::Tuplet), warn)) return false;
  auto song = LockSong(kLockSongFailed);
  auto* factory = RequireFactory();
  if (!song || !factory) return false;
  // On the side of the stems as drawn: the beam's side of beamed notes.
  CurveShape shape = kTupletShape;
  // Any drawn orientation other than up counts as down. Unlike ties and slurs, the bracket goes on
  // the stems' side, not opposite to it.
  shape.orientation = GetDrawnOrientation() == kOrientationUp ? kOrientationUp : kOrientationDown;
  const ObjectAttributes attributes{
      .accidental = 1, .isVisible = visible, .isPrintable = true, .isEditable = true};
  auto tuplet = factory->MakeTuplet(OwnerOf(*this), shared_from_this(), other, attributes, shape,
                                    kNewTupletCount);
  tuplet->SetNumberToShow(numberToShow);
  JoinByCurve(*this, *other, tuplet, CurveKind::Tuplet);
  song->AddToList(tuplet);
  return true;
}

}  // namespace qv
