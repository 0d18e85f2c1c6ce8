/*
 * Links two music objects by a beam, tie, slur or tuplet. The checks come first and change
 * nothing; only when they pass are notes joined or a connector made, tied to both ends and added
 * to the song. Ties, slurs and tuplets share AttachRefused, which works on whichever chain the
 * LinkKind selects, while beams have their own test and three ways to join. The link runs from the
 * attacher's own object on the left to the other on the right.
 */
#include "qvcore/notes/connectorattacher.h"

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
#include "qvcore/notes/connectorfactory.h"
#include "qvcore/notes/linkkind.h"

namespace qv {
namespace {

// Gaps are tenths of a line gap, so a midOffset of 4 is 0.4 of a gap. The orientation in these
// three shapes is overwritten from the start note before use.
constexpr CurveShape kTieShape{.orientation = 0, .startGap = 2, .endGap = 2, .midOffset = 4};
// A new slur ends a gap from its notes' heads, or a gap beyond a stem end on the stems' side,
// so that it never hangs off into the room between systems.
constexpr CurveShape kSlurShape{.orientation = 0, .startGap = 5, .endGap = 5, .midOffset = 20};
// A new tuplet's bracket lies close along its notes' beam or stem ends, its number half a gap
// beyond it, so that both stand beside the notes and not in the next stave's room.
constexpr CurveShape kTupletShape{.orientation = 0, .startGap = 5, .endGap = 5, .midOffset = 5};
constexpr int kNewTupletCount = 3;

// Whether the chain of the kind that runs on from `start` reaches `target`; a chain that
// loops back is walked once.
bool ChainReaches(const ITieable& start, const ITieable* target, const LinkKind& kind) {
  // The start counts as visited, so a loop back to it ends the walk too. With B to C to B and
  // target A, the second arrival at B fails to insert and the answer is false.
  std::unordered_set<const ITieable*> visited{&start};
  std::shared_ptr<ITieable> next;
  for (const ITieable* object = &start; object != nullptr; object = next.get()) {
    if (object == target) return true;
    const auto link = (object->*kind.right)();
    next = link ? link->GetTieTo() : nullptr;
    if (next && !visited.insert(next.get()).second) return false;
  }
  return false;
}

void JoinByCurve(ITieable& start, ITieable& end, const std::shared_ptr<ITie>& curve,
                 const LinkKind& kind) {
  (start.*kind.setRight)(curve);
  (end.*kind.setLeft)(curve);
}

// Without a callback the answer is false, which the tie questions take as a no.
bool Warn(const LinkWarningFn& warn, int code) { return warn ? warn(code) : false; }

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

// A new tie or slur lies on the side of the notes away from the stems.
CurveShape OppositeTheStems(CurveShape shape, const MusicObjectImpl& start) {
  // A note of orientation 1 gets a curve of 0, and any other value gets 1.
  shape.orientation = start.GetOrientation() != 1 ? 1 : 0;
  return shape;
}

}  // namespace

bool ConnectorAttacher::AttachRefused(const std::shared_ptr<ITieable>& other, const LinkKind& kind,
                                      const LinkWarningFn& warn) const {
  // The kind's member pointers are called on ITieable, so the start is viewed as one here.
  const ITieable* start = &start_;
  int code = -1;
  // An object holds one link of a kind on each side, so the other's left and this one's right must
  // both be free. The first test that matches decides the code reported.
  if (((*other).*kind.left)()) {
    code = linkcode::kOtherAlreadyLinkedLeft;
  } else if ((start->*kind.right)()) {
    code = linkcode::kAlreadyLinkedRight;
  } else if (other->GetTrack() != start_.GetTrack()) {
    code = linkcode::kTracksDiffer;
  } else if (other->GetStave() != start_.GetStave()) {
    // This must come before the chain walk, which would find an object in its own chain at once
    // and report a different code.
    code = linkcode::kStavesDiffer;
  } else if (other.get() == start) {
    code = linkcode::kLinkToItself;
  } else if (ChainReaches(*other, start, kind)) {
    // The other object already leads to this one: the link would close a loop.
    code = linkcode::kOtherAlreadyLinkedLeft;
  }
  // The callback's answer is ignored here: unlike the tie questions, a refusal can't be
  // overridden.
  if (code < 0) return false;
  Warn(warn, code);
  return true;
}

// Asks about each oddity in turn and stops at the first no. The accidental is compared only when
// the pitches agree, so there are at most two questions.
bool ConnectorAttacher::TieWarningsDeclined(const std::shared_ptr<ITieable>& other,
                                            const LinkWarningFn& warn) const {
  const auto* otherObject = dynamic_cast<const MusicObjectImpl*>(other.get());
  if (other->GetPitch() != start_.GetPitch()) {
    if (!Warn(warn, linkcode::kTiePitchesDiffer)) return true;
  } else if (otherObject && otherObject->GetAccidental() != start_.GetAccidental()) {
    if (!Warn(warn, linkcode::kTieAccidentalsDiffer)) return true;
  }
  // A tie is adjacent when the other note starts just as this one stops playing: tick 960 with a
  // play duration of 480 expects 1440.
  if (other->GetTick() != start_.GetTick() + start_.GetPlayDuration()) {
    if (!Warn(warn, linkcode::kTieNotAdjacent)) return true;
  }
  return false;
}

bool ConnectorAttacher::BeamRefused(const ISong& song, const std::shared_ptr<ITieable>& other,
                                    const LinkWarningFn& warn) const {
  const auto refuse = [&warn](int code) {
    Warn(warn, code);
    return true;
  };
  const auto& beam = start_.GetLinks().beam;
  // Two unbeamed notes both have a null beam, so the beam must be set before equality means
  // anything.
  if (beam && beam == other->GetBeam()) return refuse(linkcode::kSameBeam);
  if (other->GetTrack() != start_.GetTrack()) return refuse(linkcode::kBeamTracksDiffer);
  if (other->GetStave() != start_.GetStave()) return refuse(linkcode::kBeamStavesDiffer);
  if (other.get() == static_cast<const ITieable*>(&start_)) {
    return refuse(linkcode::kBeamToItself);
  }

  const Tick crotchet = song.GetCrotchetDuration();
  const Tick duration = start_.GetDuration();
  const Tick otherDuration = other->GetDuration();
  // Two notes shorter than a crotchet need not share a tick; only differing grace types refuse
  // them. With a crotchet of 480, durations 240 and 120 take this branch, while 240 and 480 go on
  // to the chord test.
  if (duration < crotchet && otherDuration < crotchet) {
    return start_.GetGraceType() != other->GetGraceType() && refuse(linkcode::kBeamGraceMismatch);
  }
  // Crotchets and longer beam only as one chord.
  bool chord = false;
  // An existing beam is judged by its first note, whose tick and duration the other must match.
  if (beam) {
    const auto first = beam->GetFirstNote();
    chord = first && first->GetTick() == other->GetTick() && first->GetDuration() == otherDuration;
  } else {
    // Two unbeamed notes must match each other and be shorter than four crotchets: at 480 to the
    // crotchet, two of 960 on one tick pass and two of 1920 are refused.
    chord = start_.GetTick() == other->GetTick() && duration == otherDuration &&
            otherDuration < 4 * crotchet;
  }
  return !chord && refuse(linkcode::kBeamNotAChord);
}

// The other note's beam is announced as deleted before its notes move over and before it leaves
// the song. AutoBeam runs last of the changes, on the merged beam, and the announcements follow
// it.
void ConnectorAttacher::JoinTwoBeams(ISong& song, MusicObjectImpl& other) {
  // Both beams are copied out of the links, so they stay in hand when the notes' links change
  // during the merge.
  const auto beam = start_.GetLinks().beam;
  const auto otherBeam = other.GetLinks().beam;
  otherBeam->AnnounceDeleted();
  otherBeam->AttachToNotes(beam);
  song.GetSelectList().Remove(static_cast<const ISelectable*>(otherBeam.get()));
  song.DetachFromList(otherBeam, kQuietDetach);
  beam->AutoBeam();
  beam->AnnounceChanged();
  start_.AnnounceChanged();
  other.AnnounceChanged();
}

void ConnectorAttacher::MakeBeamWith(ISong& song, MusicObjectImpl& other, bool autoBeam) {
  auto* factory = RequireFactory();
  if (!factory) return;
  auto beam = factory->MakeBeam(OwnerOf(start_), start_.GetPitch() + 8, other.GetPitch() + 8,
                                start_.GetOrientation());
  song.AddToList(beam);
  // The factory returns a beam without notes, so both directions are set: each note points to the
  // beam, and the beam lists each note. AutoBeam needs them in place first.
  start_.SetBeam(beam);
  other.SetBeam(beam);
  beam->AddNote(start_.shared_from_this());
  beam->AddNote(other.shared_from_this());
  if (autoBeam) beam->AutoBeam();
  song.GetSelectList().Remove(static_cast<const ISelectable*>(beam.get()));
  if (autoBeam) {
    beam->AnnounceChanged();
    start_.AnnounceChanged();
    other.AnnounceChanged();
  }
}

bool ConnectorAttacher::AddBeam(std::shared_ptr<ITieable> other, bool autoBeam,
                                LinkWarningFn warn) {
  // The lock comes before the checks because BeamRefused needs the song's crotchet duration.
  auto song = LockSongOrLog(start_.GetSongLink());
  if (!song || start_.IsPlaying() || !other) return false;
  if (BeamRefused(*song, other, warn)) return false;
  auto otherObject = std::dynamic_pointer_cast<MusicObjectImpl>(other);
  if (!otherObject) return false;

  const auto beam = start_.GetLinks().beam;
  const auto otherBeam = otherObject->GetLinks().beam;
  // Two beams here are two different ones, since BeamRefused has already turned away notes that
  // share a beam.
  if (beam && otherBeam) {
    JoinTwoBeams(*song, *otherObject);
  } else if (!beam && !otherBeam) {
    MakeBeamWith(*song, *otherObject, autoBeam);
  } else {
    // Exactly one side has a beam. If only the other note is beamed, joined is its beam and
    // joining is the start note.
    const auto& joined = beam ? beam : otherBeam;
    MusicObjectImpl& joining = beam ? *otherObject : start_;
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

bool ConnectorAttacher::AddTie(std::shared_ptr<ITieable> other, LinkWarningFn warn) {
  if (start_.IsPlaying() || !other) return false;
  if (AttachRefused(other, kTieLinks, warn)) return false;
  // Questions come after the refusals, so nobody is asked to confirm a tie that can't be made.
  if (TieWarningsDeclined(other, warn)) return false;
  auto song = LockSongOrLog(start_.GetSongLink());
  auto* factory = RequireFactory();
  if (!song || !factory) return false;
  auto tie = factory->MakeTie(OwnerOf(start_), start_.shared_from_this(), other,
                              OppositeTheStems(kTieShape, start_));
  JoinByCurve(start_, *other, tie, kTieLinks);
  song->AddToList(tie);
  return true;
}

// Takes the same path as AddTie but asks no questions: pitch, accidental and distance in time
// don't matter to a slur.
bool ConnectorAttacher::AddSlur(std::shared_ptr<ITieable> other, LinkWarningFn warn) {
  if (start_.IsPlaying() || !other) return false;
  if (AttachRefused(other, kSlurLinks, warn)) return false;
  auto song = LockSongOrLog(start_.GetSongLink());
  auto* factory = RequireFactory();
  if (!song || !factory) return false;
  std::shared_ptr<ITie> slur = factory->MakeSlur(OwnerOf(start_), start_.shared_from_this(), other,
                                                 OppositeTheStems(kSlurShape, start_));
  JoinByCurve(start_, *other, slur, kSlurLinks);
  song->AddToList(slur);
  return true;
}

bool ConnectorAttacher::AddTuplet(std::shared_ptr<ITieable> other, int numberToShow, bool visible,
                                  LinkWarningFn warn) {
  if (start_.IsPlaying() || !other) return false;
  if (AttachRefused(other, kTupletLinks, warn)) return false;
  auto song = LockSongOrLog(start_.GetSongLink());
  auto* factory = RequireFactory();
  if (!song || !factory) return false;
  // On the side of the stems as drawn: the beam's side of beamed notes.
  CurveShape shape = kTupletShape;
  // Every drawn orientation other than up gives down. Ties and slurs read the note's own
  // orientation instead and take the opposite side.
  shape.orientation =
      start_.GetDrawnOrientation() == kOrientationUp ? kOrientationUp : kOrientationDown;
  const ObjectAttributes attributes{
      .accidental = 1, .isVisible = visible, .isPrintable = true, .isEditable = true};
  auto tuplet = factory->MakeTuplet(OwnerOf(start_), start_.shared_from_this(), other, attributes,
                                    shape, kNewTupletCount);
  // The tuplet is made with a count of three and then told what to show, so numberToShow may
  // differ from three.
  tuplet->SetNumberToShow(numberToShow);
  JoinByCurve(start_, *other, tuplet, kTupletLinks);
  song->AddToList(tuplet);
  return true;
}

}  // namespace qv
