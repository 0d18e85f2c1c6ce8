/*
 * Links the selected notes with ties, a slur or a beam. Each edit opens its operation, makes the
 * links, flips the new ones if asked and clears the selection last, since the links are made from
 * it. Beaming has two more steps: notes lying under the new beam are taken in, and then the beam
 * is cut where it would cross systems.
 */
#include "qvcore/edits/connectoredits.h"

#include <algorithm>

#include "qvcore/edits/beamsystemedits.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/linkflip.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/notes/beam.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {

namespace {

constexpr int kBeamSelectedName = 385;
constexpr int kTieSelectedName = 386;
constexpr int kSlurSelectedName = 387;

void StartOperation(ISong& song, int nameNumber) {
  song.StartNewOperation(ResourceStrings::GetString(nameNumber), kUndoableOperation);
}

// Null both for objects that are not music objects and for those that cannot be beamed.
std::shared_ptr<MusicObjectImpl> AsBeamable(const std::shared_ptr<ISelectable>& object) {
  auto musicObject = std::dynamic_pointer_cast<MusicObjectImpl>(object);
  return musicObject && musicObject->CanBeam() ? musicObject : nullptr;
}

}  // namespace

void ConnectorEdits::TieSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn) {
  StartOperation(song, kTieSelectedName);
  std::shared_ptr<MusicObjectImpl> previous;
  for (auto& current : bl::ObjectListUtils::CollectSelectedAttachable(song.GetSelectList())) {
    if (previous) {
      // With A, B and C selected, if A refuses B, A stays in previous and is tried with C next.
      if (!previous->AddTie(current, warn)) continue;
      if (flipMode == kFlipNewLink) FlipOrientation(previous->GetTieRight());
    }
    previous = std::move(current);
  }
  song.ClearSelection();
}

void ConnectorEdits::SlurSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn) {
  // The pair comes latest first; the slur is added from the earliest object.
  const auto [latest, earliest] = song.GetSelectList().TickRange();
  if (!latest || !earliest) return;
  StartOperation(song, kSlurSelectedName);
  if (earliest->AddSlur(latest, warn) && flipMode == kFlipNewLink) {
    FlipOrientation(earliest->GetSlurRight());
  }
  song.ClearSelection();
}

void ConnectorEdits::BeamSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn) {
  const auto& objects = song.GetSelectList().GetObjects();
  // Counted before the operation opens, so a selection with nothing to beam leaves no empty undo
  // step.
  if (std::ranges::count_if(objects, [](const auto& o) { return AsBeamable(o) != nullptr; }) < 2) {
    return;
  }
  StartOperation(song, kBeamSelectedName);
  const auto first =
      std::ranges::find_if(objects, [](const auto& o) { return AsBeamable(o) != nullptr; });
  const auto anchor = AsBeamable(*first);
  // Beaming works through a copy, so the live selection stays as it is until the clear at the end.
  const auto selection = song.GetSelectList().Clone();
  bl::ObjectListUtils::BeamEachSelected(*selection, anchor, warn);
  TakeInNotesUnder(song, *anchor);
  if (auto beam = std::dynamic_pointer_cast<Beam>(anchor->GetBeam())) {
    bl::BeamSystems::KeepOnOneSystem(*beam, song.GetContext()->GetPageMeasure());
  }
  // The beam is fetched anew because the system check may have moved the anchor into another one,
  // as when the last note lies on a later system.
  if (flipMode == kFlipNewLink) FlipOrientation(anchor->GetBeam());
  song.ClearSelection();
}

void ConnectorEdits::TakeInNotesUnder(const ISong& song, MusicObjectImpl& member) {
  const auto beam = std::dynamic_pointer_cast<Beam>(member.GetBeam());
  if (!beam) return;
  const auto ends = Beam::GetNoteExtremes(beam->GetNotes());
  if (!ends.first || !ends.last) return;
  SelectedObjects under;
  bl::ObjectListUtils::CollectNotesWithin(song.GetNoteList(), member.GetTrack(), member.GetStave(),
                                          ends.first->GetTick(), ends.last->GetTick(), under);
  // Answers no to each warning without showing it.
  const LinkWarningFn passOver = [](int) { return false; };
  for (const auto& object : under) {
    const auto note = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (!note || note->GetBeam() || !note->CanBeam()) continue;
    (void)member.AddBeam(note, true, passOver);
  }
}

}  // namespace qv
