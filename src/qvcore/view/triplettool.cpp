/*
 * Makes a tuplet from a dragged pair of notes or from the song's selection. Join and
 * ApplyToSelection each find a note length and the two end objects and pass them to Tupletise with
 * a selection list. Tupletise builds a Triplet, lets the editor confirm or refuse it, and only
 * then changes the song.
 */
#include "qvcore/view/triplettool.h"

#include "qvcore/edits/tupletedits.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/simpleselectlist.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/notes/tupletcalculator.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/itoolwindow.h"

namespace qv {

namespace {

constexpr int kUndoName = 274;  // "Triplet Notes"
constexpr int kGap = 15;
constexpr int kMidOffset = 20;
constexpr int kShownNumber = 3;

}  // namespace

bool TripletTool::CanStartFrom(const MusicObjectImpl& object) const {
  return object.IsAttachable() && !(object.GetTripletLeft() && object.GetTripletRight());
}

void TripletTool::Tupletise(Tick noteLength, const std::shared_ptr<MusicObjectImpl>& start,
                            const std::shared_ptr<MusicObjectImpl>& end, ISelectList& selection) {
  const auto song = Song();
  IToolWindow* window = Window();
  // The stave under the mouse is preferred; if it has expired or is unset, the owner below falls
  // back to the start note's stave.
  const auto stave =
      window != nullptr ? window->GetState().mousePos.stave.lock() : start->GetStave();
  const ConnectorOwner owner{Context(),
                             song,
                             Notifier(),
                             Context()->GetUndoManager(),
                             song->GetCurrentTrack(),
                             stave ? stave : start->GetStave()};
  const CurveShape shape{start->GetOrientation(), kGap, kGap, kMidOffset};
  auto tuplet =
      std::make_shared<Triplet>(owner, start, end, ObjectAttributes{}, shape, kShownNumber);
  // The count worked out from the note length replaces the 3 given to the constructor.
  tuplet->SetNumberToShow(TupletCalculator::GetNumberOfNotes(noteLength, start, end));
  IObjectEditors* editors = Context()->GetObjectEditors();
  // No editor for tuplets yet counts as confirmed.
  if (editors != nullptr && !editors->EditObject(tuplet).value_or(true)) return;
  // Opened only after the editor is confirmed, so Cancel leaves no empty undo step.
  song->StartNewOperation(ResourceStrings::GetString(kUndoName), kUndoableOperation);
  TupletEdits::MakeTuplet(*song, *tuplet, selection, IsInverted(), TieWarnings());
}

void TripletTool::Join(const std::shared_ptr<MusicObjectImpl>& start,
                       const std::shared_ptr<MusicObjectImpl>& end) {
  // A duration of 0 counts as no length: 0 at the start and 240 at the end give 240, and two zeros
  // make no tuplet.
  const Tick noteLength = start->GetDuration() != 0 ? start->GetDuration() : end->GetDuration();
  if (noteLength == 0) return;
  // A drag has no selection of its own, so its two ends form a temporary one.
  SimpleSelectList pair(
      Context(), Context()->GetUndoManager(),
      {std::static_pointer_cast<ISelectable>(start), std::static_pointer_cast<ISelectable>(end)});
  Tupletise(noteLength, start, end, pair);
}

bool TripletTool::ApplyToSelection() {
  const auto song = Song();
  if (!song) return true;
  ISelectList& selection = song->GetSelectList();
  // The later end comes first in this pair; Tupletise takes the earlier one first.
  const auto [latest, earliest] = selection.TickRange();
  if (!latest || !earliest) return true;
  // The first music object in list order with a nonzero duration sets the length for the whole
  // group.
  Tick noteLength = 0;
  for (const auto& selected : selection) {
    const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(selected);
    if (object && object->GetDuration() != 0) {
      noteLength = object->GetDuration();
      break;
    }
  }
  if (noteLength != 0) Tupletise(noteLength, earliest, latest, selection);
  return true;
}

}  // namespace qv
