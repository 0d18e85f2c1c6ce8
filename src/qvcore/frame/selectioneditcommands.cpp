/*
 * Applies the selection commands to the current song, each doing nothing when no song is open.
 * Tie, slur and beam pass straight to ConnectorEdits with a check built from the warning callback.
 * The tuplet command prepares a tuplet outside the song, lets the user edit it and only then opens
 * an undo step and adds it. Hide and show share one loop that differs in the flag and in the name
 * of the undo step.
 */
#include "qvcore/frame/selectioneditcommands.h"

#include <utility>

#include "notifier/notifiertypes.h"
#include "qvcore/edits/connectoredits.h"
#include "qvcore/edits/tupletedits.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/simpleselectlist.h"
#include "qvcore/model/song.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/notes/tupletcalculator.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kNotFlipped = 0;
// The gap is used for both ends of a new tuplet's shape, the offset for its middle.
constexpr int kTupletGap = 15;
constexpr int kTupletMiddleOffset = 20;
constexpr int kTupletNumber = 3;

// The first selected music object that lasts, in selection order: its duration is the
// tuplet's note length.
Tick TupletNoteLength(const ISelectList& selection) {
  for (const auto& object : selection.GetObjects()) {
    // Selected objects of other types give null here and are passed over.
    const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (music && music->GetDuration() != 0) return music->GetDuration();
  }
  // Zero tells the caller that nothing selected has a length, so no tuplet can be counted.
  return 0;
}

}  // namespace

SelectionEditCommands::SelectionEditCommands(EditCommandServices services, WarningCallback warn)
    : services_(std::move(services)), warn_(std::move(warn)) {}

void SelectionEditCommands::Register(CommandRouter& router) {
  // Wraps a member function as a router handler and drops the int the router passes. The pointer
  // is captured by value, because the returned handler outlives this call.
  const auto bind = [this](void (SelectionEditCommands::*command)()) {
    return [this, command](int) { (this->*command)(); };
  };
  router.SetHandler(cmd::TieSelected, bind(&SelectionEditCommands::CMTieSelected));
  router.SetHandler(cmd::SlurSelected, bind(&SelectionEditCommands::CMSlurSelected));
  router.SetHandler(cmd::BeamSelected, bind(&SelectionEditCommands::CMBeamSelected));
  router.SetHandler(cmd::TupletiseSelected, bind(&SelectionEditCommands::CMTupletiseSelected));
  router.SetHandler(cmd::HideSelected, bind(&SelectionEditCommands::CMHideSelected));
  router.SetHandler(cmd::ShowSelected, bind(&SelectionEditCommands::CMShowSelected));
  router.SetHandler(cmd::DeselectAll, bind(&SelectionEditCommands::CMDeselectAll));
}

void SelectionEditCommands::CMTieSelected() {
  if (const auto song = services_.context->GetSong()) {
    // The check receives the warning callback, so the edit can ask about doubtful links while it
    // runs.
    ConnectorEdits::TieSelectedNotes(*song, kNotFlipped, MakeTieCheck(services_.context, warn_));
  }
}

void SelectionEditCommands::CMSlurSelected() {
  if (const auto song = services_.context->GetSong()) {
    ConnectorEdits::SlurSelectedNotes(*song, kNotFlipped, MakeTieCheck(services_.context, warn_));
  }
}

void SelectionEditCommands::CMBeamSelected() {
  if (const auto song = services_.context->GetSong()) {
    ConnectorEdits::BeamSelectedNotes(*song, kNotFlipped, MakeBeamCheck(services_.context, warn_));
  }
}

void SelectionEditCommands::CMTupletiseSelected() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song) return;
  ISelectList& selection = song->GetSelectList();
  // The later end comes first in the pair. The Triplet constructor below takes the two in this
  // same order, while GetNumberOfNotes takes the earlier one first.
  const auto [latest, earliest] = selection.TickRange();
  // Either end is null when the selection offers no range, for instance when nothing is selected.
  if (!latest || !earliest) return;
  const Tick noteLength = TupletNoteLength(selection);
  if (noteLength == 0) return;
  // The stave comes from the tool position and not from the selected notes. It is held weakly
  // there, so it can be null here.
  const auto stave = context.GetEditState().toolPosition.stave.lock();
  const ConnectorOwner owner{
      &context, song, services_.notifier.get(), context.GetUndoManager(), Song::CurrentTrack(*song),
      stave};
  // The tuplet takes its orientation from the latest selected object.
  const CurveShape shape{latest->GetOrientation(), kTupletGap, kTupletGap, kTupletMiddleOffset};
  // So far the tuplet exists only in this function; the song is not changed until MakeTuplet.
  auto tuplet =
      std::make_shared<Triplet>(owner, latest, earliest, ObjectAttributes{}, shape, kTupletNumber);
  // Replaces the initial 3 with the count worked out from the note length and the two ends, so the
  // editor opens with a number that suits the selection.
  tuplet->SetNumberToShow(TupletCalculator::GetNumberOfNotes(noteLength, earliest, latest));
  IObjectEditors* editors = context.GetObjectEditors();
  const auto edited = editors ? editors->EditObject(tuplet) : std::nullopt;
  // No editors, no answer and a cancelled editor all end here, before an undo step is opened, so
  // none is left behind empty.
  if (!edited.value_or(false)) return;
  // One undo step for the whole tuplet: the song's tuplet edit opens none of its own.
  song->StartNewOperation("Tuplet", kUndoableOperation);
  TupletEdits::MakeTuplet(*song, *tuplet, selection, kNotFlipped,
                          MakeTieCheck(services_.context, warn_));
}

void SelectionEditCommands::SetSelectedHidden(bool hidden, const char* operationName) {
  const auto song = services_.context->GetSong();
  if (!song) return;
  // Opened before the first change, so that all the objects are hidden or shown again in one undo
  // step.
  song->StartNewOperation(operationName, kUndoableOperation);
  for (const auto& object : SelectedObjects(song->GetSelectList().GetObjects())) {
    // Only music objects have the hidden flag; others in the selection are left alone.
    if (const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object)) {
      music->SetHidden(hidden);
    }
  }
}

void SelectionEditCommands::CMHideSelected() { SetSelectedHidden(true, "Hide selected"); }
void SelectionEditCommands::CMShowSelected() { SetSelectedHidden(false, "Show selected"); }

void SelectionEditCommands::CMDeselectAll() {
  // Opens no undo step, unlike hiding and showing.
  if (const auto song = services_.context->GetSong()) song->GetSelectList().DeselectAll();
}

}  // namespace qv
