/*
 * Turns mouse presses, moves and releases into selecting, dragging and placing the insertion
 * marker. A press looks for an object under the mouse: a hit that StartDrag accepts begins a drag,
 * and a press on empty score begins a rubber band. Moves then redraw the preview or the band, and
 * the release decides between click, drop and band selection. The flags for press, drag, movement
 * and capture carry the gesture from one event to the next, and the last drawn record must stay
 * intact until that drawing has been taken away. The undo count noted at the press lets the
 * release withdraw operations that changed nothing.
 */
#include "qvcore/view/pointertool.h"

#include <cstdlib>
#include <iterator>

#include "common/log.h"
#include "drawing/xorfeedback.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/edits/selectionmove.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {

namespace {

const PopupMenuItem kMenu[] = {
    {cmd::Cut, "Cut"},
    {cmd::Copy, "Copy"},
    {cmd::Paste, "Paste"},
    {cmd::PasteSpecial, "Paste Special"},
    {cmd::Clear, "Clear"},
    {0, ""},
    {cmd::SelectAll, "Select All"},
    {cmd::Select, "Select..."},
    {cmd::DeselectAll, "Deselect All"},
    {0, ""},
    {cmd::EditSelected, "Edit Selected"},
    {0, ""},
    {cmd::BeamSelected, "Beam"},
    {cmd::TieSelected, "Tie"},
    {cmd::SlurSelected, "Slur"},
    {cmd::TupletiseSelected, "Tuplet"},
    {0, ""},
    {cmd::Quantise, "Quantise"},
    {cmd::Transpose, "Transpose"},
    {cmd::Shift, "Shift"},
    {cmd::Compress, "Compress/Expand"},
    {cmd::AutoLayout, "Auto Layout"},
    {0, ""},
    {cmd::PlaySelection, "Play Selected"},
};

const PopupMenuItem kTupletItems[] = {
    {0, ""}, {cmd::HideSelected, "Hide"}, {cmd::ShowSelected, "Show"}};

bool HoldsShiftOrControl(IMusicTool::Keys keys) { return (keys & (kMkShift | kMkControl)) != 0; }

// An empty selection counts as not all tuplets, and so does one with a null entry, so the extra
// menu items need at least one real tuplet.
bool AllTuplets(const ISelectList& selection) {
  if (selection.Empty()) return false;
  for (const auto& object : selection) {
    if (!object || !object->IsTuplet()) return false;
  }
  return true;
}

}  // namespace

std::vector<PopupMenuItem> PointerMenuItems(bool allTuplets) {
  std::vector<PopupMenuItem> items(std::begin(kMenu), std::end(kMenu));
  if (allTuplets) items.insert(items.end(), std::begin(kTupletItems), std::end(kTupletItems));
  return items;
}

PointerTool::~PointerTool() {
  // No device context is at hand here, so the preview is hidden directly instead of through
  // HideUserCursor.
  if (userCursorShown_) HidePreview();
  if (captured_) {
    if (IToolWindow* window = Window()) window->ReleaseCapture();
  }
}

void PointerTool::PrepareNewObject(const std::shared_ptr<MusicObjectImpl>& object) {
  SetDragObject(object);
}

// Leaves the hit object, the drag object and the preview flag alone; the release clears the hit
// afterwards.
void PointerTool::EndPress() {
  if (captured_) {
    if (IToolWindow* window = Window()) window->ReleaseCapture();
    captured_ = false;
  }
  buttonDown_ = false;
  dragStarted_ = false;
  moved_ = false;
}

bool PointerTool::LButtonDown(DC& dc, Point point, Keys keys) {
  // Must come before the display list sees the press, because that call may already open an undo
  // operation, which would then be counted as older than the press.
  MarkUndoAtPress();
  anchor_ = point;
  QV_LOG_TRACE("LButtonDown m_downPos ({}, {})", point.x, point.y);
  shown_.mousePt = point;
  moved_ = false;
  buttonDown_ = true;
  // The flag keeps a second press from capturing again, so that one release is enough to balance
  // it.
  if (IToolWindow* window = Window(); window != nullptr && !captured_) {
    window->SetCapture();
    captured_ = true;
  }
  DisplayList* list = List();
  hit_ = list != nullptr ? list->LButtonDown(HitRect(point, PickDistance(dc)), point) : nullptr;
  // Without a hit the button stays down with no drag started, which is the state that MouseMove
  // reads as a rubber band. A refused drag ends the press at once, so later moves do nothing.
  if (hit_ && !StartDrag(dc, point, keys)) EndPress();
  return true;
}

bool PointerTool::StartDrag(DC&, Point, Keys keys) {
  const auto object = hit_->GetObject();
  const auto song = Song();
  if (!object || !song) return false;
  // The shared mouse position takes the object's stave, since SnapForDrag reads its stave from
  // there. The drag thus starts out relative to the object's own stave.
  if (IToolWindow* window = Window(); window != nullptr && object->GetStave()) {
    CursorLocation& mouse = window->GetState().mousePos;
    AssignIfChanged(mouse, mouse.WithStave(object->GetStave()));
  }
  if (hit_->GetRuler()) LayoutOf(*Context()).SetCurrentRuler(hit_->GetRuler());
  object->Start();
  SetDragPartKind(hit_->GetDisplayType());
  PrepareNewObject(object);
  SetDragDisplay(hit_);
  dragStarted_ = true;
  ISelectList& selection = song->GetSelectList();
  // Pressing an unselected object drops the old selection, while pressing a selected one keeps it
  // so that the whole group can be dragged. The object itself is not added here: a click does that
  // at the release.
  if (!selection.Contains(std::static_pointer_cast<ISelectable>(object)) &&
      !HoldsShiftOrControl(keys)) {
    selection.DeselectAll();
  }
  return true;
}

// Although const, this updates the window's shared mouse position, and the next call snaps against
// the stave stored there.
AdjustedPosition PointerTool::SnapForDrag(DC& dc, Point point) const {
  IToolWindow* window = Window();
  const auto stave = window != nullptr ? window->GetState().mousePos.stave.lock() : nullptr;
  const auto snapped =
      SnapPoint(dc, point, stave, SnapMarksOf(hit_ ? GetDragObject().get() : nullptr));
  if (window != nullptr) AssignIfChanged(window->GetState().mousePos, snapped.location);
  return snapped;
}

std::optional<int> PointerTool::DisplayPitchOf(const MusicObjectImpl& object) const {
  const auto stave = object.GetStave();
  const auto song = Song();
  if (!stave || !song) return std::nullopt;
  // The clef in force at the object's tick on its stave decides which position a pitch has, so the
  // same pitch can give different results along the song.
  const auto clef =
      bl::KeySigUtils::ClefForTick(song->GetKeySigList(), object.GetTick(), stave.get());
  if (!clef) {
    QV_LOG_ERROR("{}", clef.error());
    return std::nullopt;
  }
  return PitchUtils::NotePitchToDisplayPitch((*clef)->GetClefType(), object.GetPitchReference(),
                                             object.GetPitch());
}

int PointerTool::PitchDelta(const MusicObjectImpl& object, const CursorLocation& location,
                            bool checkPositioning) const {
  // While the preview is drawn the check is on, and objects with these two references show no
  // pitch change. The drop calls with the check off and gets their real difference.
  const int reference = object.GetPitchReference();
  if (checkPositioning &&
      (reference == pitchreference::kClefSymbol || reference == pitchreference::kEvent))
    return 0;
  const auto displayPitch = DisplayPitchOf(object);
  // Measured in stave positions: a mouse at 8 over an object shown at 5 gives 3.
  return displayPitch ? location.pitch - *displayPitch : 0;
}

bool PointerTool::MouseMove(DC& dc, Point point, Keys keys) {
  if (!buttonDown_) return true;
  const auto snapped = SnapForDrag(dc, point);
  const CursorPos record{anchor_, point, snapped.point, snapped.location};
  if (dragStarted_) {
    // Movement within the tolerance does not set moved_, so a slightly shaky click is still a
    // click at the release.
    if (WithinMoveTolerance(dc, anchor_, point)) return true;
    const auto object = GetDragObject();
    MouseMoveHandle(dc, record, object ? PitchDelta(*object, snapped.location, true) : 0, keys);
    moved_ = true;
    return true;
  }
  // Drawing the same rectangle twice with XOR restores the pixels, so the old band is erased by
  // drawing it again. On the first move nothing has been drawn yet, and a call here would leave a
  // stray band.
  if (moved_) DrawRubberBand(dc, shown_.mousePt);
  DrawRubberBand(dc, point);
  shown_ = record;
  moved_ = true;
  return true;
}

void PointerTool::DrawRubberBand(DC& dc, Point corner) const {
  graphics::win::DrawXorRect(dc, {anchor_.x, anchor_.y, corner.x, corner.y},
                             Context()->GetHighlightColour());
}

bool PointerTool::MouseMoveHandle(DC& dc, const CursorPos& record, int pitchDelta, Keys) {
  if (!dragStarted_ || record.mousePt == shown_.mousePt) return true;
  IToolWindow* window = Window();
  // The marker is taken off while the preview changes and put back at its stored point afterwards,
  // so the two drawings do not overlap in the making.
  const bool markerShown = window != nullptr && window->GetState().marker.shown;
  if (markerShown) window->HideMarker();
  ShowUserCursor(dc, record, pitchDelta);
  if (markerShown) window->ShowMarker(window->GetState().marker.point);
  return true;
}

void PointerTool::ShowUserCursor(DC& dc, const CursorPos& record, int pitchDelta) {
  if (userCursorShown_) {
    if (record.mousePt == shown_.mousePt) return;
    // The old drawing goes first, because HideUserCursor needs the position and pitch change it
    // was made with, and both are overwritten below.
    HideUserCursor(dc);
  }
  const auto object = GetDragObject();
  const auto song = Song();
  if (!object || !song || !hit_) return;
  if (MayMakeNotePreview()) MakeNotePreview();
  // A text keeps the stored drag position and pitch change and may go where no valid musical
  // location exists. Any other object over an invalid location gets no preview, and the earlier
  // one is already hidden by then.
  if (!object->IsText()) {
    dragPosition_ = record.location;
    if (!dragPosition_.isValid) return;
    pitchDelta_ = pitchDelta;
  }
  // A group is drawn by the display list with a common pitch change; a single object is shown as a
  // preview at its own new position.
  if (song->GetSelectList().Size() > 1) {
    if (DisplayList* list = List()) {
      list->DragSelectedObjects(dc, record.WithLocation(dragPosition_), pitchDelta_, hit_);
    }
  } else {
    const DisplayList* list = List();
    const int kept = list != nullptr ? SelectionMove::PitchOffsetKeptInScore(
                                           *Context()->GetConfig(), pitchDelta_, *object)
                                     : pitchDelta_;
    // The preview's pitch is the object's own stave position plus the kept offset: position 5 and
    // offset 2 show it at 7. Without a stave or clef the count starts from -1.
    const int displayPitch = DisplayPitchOf(*object).value_or(-1) + kept;
    ShowPreview(record.WithLocation(record.location.WithPitch(displayPitch)));
  }
  userCursorShown_ = true;
  shown_ = record;
}

void PointerTool::HideUserCursor(DC& dc) {
  if (!GetDragObject() || !userCursorShown_) return;
  const auto song = Song();
  // The test must pick the same branch as ShowUserCursor did. For a group the call is repeated
  // with the stored record, position and pitch change, so these have to be unchanged since the
  // drawing.
  if (hit_ && song && song->GetSelectList().Size() >= 2) {
    if (DisplayList* list = List())
      list->DragSelectedObjects(dc, shown_.WithLocation(dragPosition_), pitchDelta_, hit_);
  } else {
    HidePreview();
  }
  userCursorShown_ = false;
}

// Ends the gesture in one of three ways: empty score sets the marker or finishes the band, a press
// that hardly moved changes the selection, and a real drag is dropped. The capture goes first in
// each case, before anything that might show a window.
bool PointerTool::LButtonUp(DC& dc, Point point, Keys keys) {
  if (captured_) {
    if (IToolWindow* window = Window()) window->ReleaseCapture();
    captured_ = false;
  }
  const bool nearPress = WithinMoveTolerance(dc, anchor_, point);
  const auto song = Song();
  if (!dragStarted_) {
    // The release that follows a double click is no plain click, so it does not move the marker.
    const bool plainClick = !doubleClickSeen_ && nearPress;
    IToolWindow* window = Window();
    if (plainClick && window != nullptr) {
      const auto stave = window->GetState().mousePos.stave.lock();
      // Space enters at the marker: it goes only where the Note tool's click would place.
      if (WithinStaveReach(SnapPoint(dc, point, stave, SnapMarksOf(nullptr)).location, point))
        window->SetMarkerAtPoint(point, stave);
    }
    doubleClickSeen_ = false;
    // A band may have been drawn even if the mouse came back to the press point. It still has to
    // be erased then, but as a plain click it leaves the selection alone.
    if (moved_) FinishRubberBand(dc, point, keys, plainClick);
  } else if (!moved_ || nearPress) {
    if (userCursorShown_) HideUserCursor(dc);
    if (song) {
      ISelectList& selection = song->GetSelectList();
      // Clearing first means that the toggle below selects the object alone. With Shift or Control
      // the others stay, and the object is added or taken out.
      if (!HoldsShiftOrControl(keys)) selection.DeselectAll();
      if (const auto object = GetDragObject())
        selection.Toggle(std::static_pointer_cast<ISelectable>(object));
    }
  } else {
    LButtonUpHandle(dc, point, keys);
  }
  moved_ = false;
  dragStarted_ = false;
  buttonDown_ = false;
  hit_.reset();
  SetDragDisplay(nullptr);
  // Comes after the drop, so an operation that the drop has filled is no longer empty and stays.
  DropEmptyPressOperations();
  return true;
}

void PointerTool::MarkUndoAtPress() {
  if (IUndoManager* manager = Context()->GetUndoManager()) {
    undoAtPress_ = manager->GetUndo().UndoCount();
  }
}

void PointerTool::DropEmptyPressOperations() {
  if (const auto song = Song()) song->WithdrawEmptyOperationsSince(undoAtPress_);
}

void PointerTool::FinishRubberBand(DC& dc, Point, Keys keys, bool plainClick) {
  IPageWindow* page = Context()->GetPageWindow();
  if (page != nullptr) page->ShowWaitCursor(true);
  // Erases the band at the corner where it was last drawn, not at the release point, which may
  // differ. The same corner bounds the selection below, so what gets selected is what the band
  // showed.
  DrawRubberBand(dc, shown_.mousePt);
  const auto song = Song();
  if (!plainClick && song) {
    // Only Shift adds to the earlier selection here; Control alone still replaces it.
    if ((keys & kMkShift) == 0) song->GetSelectList().DeselectAll();
    if (DisplayList* list = List())
      list->SelectObjectsInRect({anchor_.x, anchor_.y, shown_.mousePt.x, shown_.mousePt.y});
    ApplyToSelection();
  }
  if (page != nullptr) page->ShowWaitCursor(false);
}

void PointerTool::LButtonUpHandle(DC& dc, Point point, Keys) {
  // The preview must go before the snap and the edit, while the stored drag state still matches
  // what is drawn.
  HideUserCursor(dc);
  const auto snapped = SnapForDrag(dc, point);
  const auto object = GetDragObject();
  const auto song = Song();
  DisplayList* list = List();
  if (!object || !song || list == nullptr) return;
  const CursorPos record{anchor_, snapped.point, snapped.point, snapped.location};
  const int delta = PitchDelta(*object, snapped.location, false);
  // A group is moved even when the drop location is invalid; the check for a valid location below
  // applies to single objects, and texts are exempt from it.
  if (song->GetSelectList().Size() > 1) {
    SelectionMove(Context(), list->PartsToMove(hit_)).Move(record, delta, hit_);
  } else if (!snapped.location.isValid && !object->IsText()) {
    return;
  } else if (object->IsNote()) {
    MoveNoteAlone(record, delta);
  } else if (GetDragDisplayObject()) {
    // The object opens its own undo step ("Move Clef" and the like).
    const int pitch = object->GetPitch() + delta < 1 ? 0 : object->GetPitch() + delta;
    // A target pitch below 1 is passed as 0: pitch 2 with a change of -3 gives 0, with -1 it gives
    // 1.
    object->FinishMove({anchor_, point, snapped.point, snapped.location}, pitch);
  }
}

// A note dragged alone moves as a selection of one and leaves the selection afterwards.
void PointerTool::MoveNoteAlone(const CursorPos& record, int delta) {
  const auto song = Song();
  ISelectList& selection = song->GetSelectList();
  const auto selectable = std::static_pointer_cast<ISelectable>(GetDragObject());
  selection.Add(selectable);
  SelectionMove(Context(), List()->PartsToMove(hit_)).Move(record, delta, hit_);
  selection.Remove(selectable);
}

bool PointerTool::LButtonDblClk(DC& dc, Point point, Keys) {
  // Ends the press before the display list is told, as the object's editor may open from that
  // call. The flag is set afterwards so that the coming release knows about the double click.
  EndPress();
  doubleClickSeen_ = true;
  if (DisplayList* list = List()) list->LButtonDblClk(HitRect(point, PickDistance(dc)), point);
  return true;
}

bool PointerTool::RButtonDblClk(DC& dc, Point point, Keys) {
  if (DisplayList* list = List()) list->RButtonDblClk(HitRect(point, PickDistance(dc)), point);
  return true;
}

bool PointerTool::RButtonDownOnObject(DC& dc, Point point) {
  DisplayList* list = List();
  if (list == nullptr || !Song()) return false;
  const auto box = HitRect(point, PickDistance(dc));
  // Looks before acting, so over empty score nothing is sent to the list and the caller can show
  // its menu instead.
  if (!list->FindTopmostAt(box)) return false;
  list->RButtonDown(box, point);
  return true;
}

bool PointerTool::RButtonDown(DC& dc, Point point, Keys) {
  // A right click during a left press is turned down, so neither an editor nor the menu can break
  // into a drag.
  if (buttonDown_) return false;
  const auto song = Song();
  if (List() == nullptr || !song) return false;
  if (RButtonDownOnObject(dc, point)) return true;
  if (IToolWindow* window = Window())
    window->ShowPopupMenu(point, PointerMenuItems(AllTuplets(song->GetSelectList())));
  return true;
}

}  // namespace qv
