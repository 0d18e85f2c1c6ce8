#pragma once
// The default tool: selects objects by clicking and by a rubber band, moves the insertion
// marker with a click on empty score, drags one object or the selection to a new tick and
// pitch (one undo step), passes double clicks to the object under the mouse (its editor) and
// shows the editing menu on a right click over empty score. The tie, slur, tuplet and beam
// tools reuse its mouse handling through its four own virtual operations.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/view/itoolwindow.h"
#include "qvcore/view/musictoolbase.h"

namespace qv {

// The right-click menu over empty score; "Hide" and "Show" follow when every selected object
// is a tuplet.
[[nodiscard]] std::vector<PopupMenuItem> PointerMenuItems(bool allTuplets);

class PointerTool : public MusicToolBase {
 public:
  using MusicToolBase::MusicToolBase;
  ~PointerTool() override;

  [[nodiscard]] int GetToolId() const override { return 1; }
  void CreateCursor() override { SetCursor(ToolCursor::Arrow); }
  bool LButtonDown(DC& dc, Point point, Keys keys) override;
  bool LButtonUp(DC& dc, Point point, Keys keys) override;
  bool LButtonDblClk(DC& dc, Point point, Keys keys) override;
  bool RButtonDown(DC& dc, Point point, Keys keys) override;
  // The right click's part that reaches an object under the point (its editor, or Edit
  // Selected over a selection); false, doing nothing, over empty score.
  bool RButtonDownOnObject(DC& dc, Point point);
  bool RButtonUp(DC&, Point, Keys) override { return true; }
  bool RButtonDblClk(DC& dc, Point point, Keys keys) override;
  bool MouseMove(DC& dc, Point point, Keys keys) override;
  [[nodiscard]] bool IsUserCursorShown() const override { return userCursorShown_; }
  void HideUserCursor(DC& dc) override;
  [[nodiscard]] bool IsDragging() const override { return moved_; }
  void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>& object) override;
  void CancelEdit() override {}
  void EditNext() override {}
  void EditPrevious() override {}
  void AcceptEdit() override {}

  // Begins dragging the hit object; false refuses the drag.
  virtual bool StartDrag(DC& dc, Point point, Keys keys);
  // Finishes a drag that moved beyond the tolerance.
  virtual void LButtonUpHandle(DC& dc, Point point, Keys keys);
  // Runs after a rubber-band selection.
  virtual bool ApplyToSelection() { return true; }
  // Shows the drag at a new position.
  virtual bool MouseMoveHandle(DC& dc, const CursorPos& record, int pitchDelta, Keys keys);

 protected:
  void ShowUserCursor(DC& dc, const CursorPos& record, int pitchDelta);
  // The object's pitch as a stave position; empty without a stave or clef.
  [[nodiscard]] std::optional<int> DisplayPitchOf(const MusicObjectImpl& object) const;
  // The hit object's change of display pitch to the location; 0 without a stave or clef,
  // and for objects that keep their pitch when checkPositioning is set.
  [[nodiscard]] int PitchDelta(const MusicObjectImpl& object, const CursorLocation& location,
                               bool checkPositioning) const;
  [[nodiscard]] AdjustedPosition SnapForDrag(DC& dc, Point point) const;
  // Ends the press: the capture goes and the gesture's state is cleared, so a box or an
  // editor shown next never runs while the window holds the mouse.
  void EndPress();
  void SetDragStarted() { dragStarted_ = true; }
  [[nodiscard]] bool IsButtonDown() const { return buttonDown_; }
  [[nodiscard]] std::shared_ptr<IDisplayable> Hit() const { return hit_; }

 private:
  void DrawRubberBand(DC& dc, Point corner) const;
  void FinishRubberBand(DC& dc, Point point, Keys keys, bool plainClick);
  // Notes where the undo history stands when a press begins, and at its release takes away
  // what the press opened if it changed nothing (a plain click on a tie opens "Edit Tie").
  void MarkUndoAtPress();
  void DropEmptyPressOperations();
  // Moves the selection with the object in it for the move, taken out again afterwards when
  // it was not selected before.
  void MoveNoteAlone(const CursorPos& record, int delta);

  std::shared_ptr<IDisplayable> hit_;
  bool dragStarted_ = false;
  bool buttonDown_ = false;
  bool captured_ = false;
  bool doubleClickSeen_ = false;
  bool userCursorShown_ = false;
  bool moved_ = false;
  std::uint64_t undoAtPress_ = 0;
  CursorLocation dragPosition_;
  int pitchDelta_ = 0;
};

}  // namespace qv
