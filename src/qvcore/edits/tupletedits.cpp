/*
 * Moves notes onto tuplet positions and back, and joins the ends of a new group with a tuplet
 * connector. Making a group measures its ends, span and shortest duration first, then shifts the
 * members, then lets beams take in the moved notes, and adds the connector last. The flag on each
 * note ties both directions together: making skips notes that have it, and removing restores only
 * notes that have it.
 */
#include "qvcore/edits/tupletedits.h"

#include "qvcore/edits/connectoredits.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/ituplet.h"
#include "qvcore/model/linkflip.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/tupletcalculator.h"

namespace qv {

namespace {

constexpr int kTupletMember = 1;

std::shared_ptr<MusicObjectImpl> AsMusicObject(const std::shared_ptr<ISelectable>& object) {
  return std::dynamic_pointer_cast<MusicObjectImpl>(object);
}

// The shortest duration of the selected music objects, the first on ties.
Tick ShortestDuration(const SelectedObjects& objects) {
  // Empty until the first music object is met, so a selection without one gives 0.
  std::optional<Tick> shortest;
  for (const auto& object : objects) {
    const auto musicObject = AsMusicObject(object);
    if (musicObject && (!shortest || musicObject->GetDuration() < *shortest)) {
      shortest = musicObject->GetDuration();
    }
  }
  return shortest.value_or(0);
}

// The caller's own selection grows, so the notes found here stay in it after the tuplet is made.
void TakeInNotesBetween(const ISong& song, ISelectList& selection, const MusicObjectImpl& earliest,
                        const MusicObjectImpl& latest) {
  SelectedObjects between;
  bl::ObjectListUtils::CollectNotesStrictlyWithin(song.GetNoteList(), earliest.GetTrack(),
                                                  earliest.GetStave(), earliest.GetTick(),
                                                  latest.GetTick(), between);
  for (const auto& note : between) selection.PushBack(note);
}

}  // namespace

bool TupletEdits::MakeTuplet(ISong& song, const ITuplet& prototype, ISelectList& selection,
                             int flipMode, const LinkWarningFn& warn) {
  const auto [latest, earliest] = selection.TickRange();
  if (!latest || !earliest) return false;
  // Measured before the notes between join, so with two objects selected only those two decide it.
  const Tick shortest = ShortestDuration(selection.GetObjects());
  if (selection.Size() == 2) TakeInNotesBetween(song, selection, *earliest, *latest);
  const Tick start = earliest->GetTick();
  // Runs to the end of the latest object, not to its start. Three notes of 240 ticks at 0, 240 and
  // 480 give 240 + 480 - 0 = 720; in the time of two, the loop sets this against 2 * 240 = 480.
  const Tick span = latest->GetDuration() + latest->GetTick() - start;
  const int count = prototype.GetNumberToShow();
  const int inTimeOf = TupletCalculator::ShownSpan(prototype, song.GetCrotchetDuration());
  const SelectedObjects objects = selection.GetObjects();
  for (const auto& object : objects) {
    const auto member = AsMusicObject(object);
    // A note already flagged is passed over, so it is not shifted and shortened twice.
    if (!member || member->GetTripletFlag() != 0) continue;
    if (member->GetTick() != kNoTick) {
      member->SetTick(member->GetTick() +
                      TupletCalculator::GetTickAdjustment(count, inTimeOf, start, member));
    }
    member->SetPlayDurationTickOffset(
        TupletCalculator::ScaleOffset(span, inTimeOf * shortest, member->GetDuration()));
    member->SetTripletFlag(kTupletMember);
  }
  // Notes moved under a beam of the group's ends join it.
  ConnectorEdits::TakeInNotesUnder(song, *earliest);
  ConnectorEdits::TakeInNotesUnder(song, *latest);
  const bool added =
      ConnectorAttacher(*earliest).AddTuplet(latest, count, prototype.IsVisible(), warn);
  // Only a connector that was just added is flipped; without one the earliest object has no new
  // link to turn.
  if (added && flipMode == kFlipNewLink) FlipOrientation(earliest->GetTripletRight());
  return true;
}

bool TupletEdits::RemoveTuplet(ISong& song, const MusicObjectImpl& first,
                               const MusicObjectImpl& last) {
  SelectedObjects members;
  bl::ObjectListUtils::CollectNotesWithin(song.GetNoteList(), first.GetTrack(), first.GetStave(),
                                          first.GetTick(), last.GetTick(), members);
  if (members.empty()) return false;
  // Built from the whole group while the notes still stand on their tuplet ticks, before the loop
  // moves the first one.
  const auto adjustment = TupletCalculator::MakeAdjustmentFn(members);
  for (const auto& object : members) {
    const auto member = AsMusicObject(object);
    if (member->GetTripletFlag() != 0) {
      member->SetPlayDurationTickOffset(0);
      member->SetTick(member->GetTick() + adjustment(*member));
    }
    member->SetTripletFlag(0);
  }
  return true;
}

}  // namespace qv
