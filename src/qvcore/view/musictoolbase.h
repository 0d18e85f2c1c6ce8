#pragma once
// The common base of the editing tools: the context, notifier and warning callback, the
// prepared object and its drag display object, the tool's cursor, the note-preview player,
// and the user cursor, the preview of an object under the mouse that the page window paints
// over the page (with temporary ledger lines for notes). Window thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/basedevicecontext.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/layout/adjustedposition.h"
#include "qvcore/layout/rulemark.h"
#include "qvcore/services/displayobjecttype.h"
#include "qvcore/view/imusictool.h"

namespace qv {

class DisplayList;
class INotifier;
class IQVContext;
class ISong;
class IToolWindow;
class Stave;

// The ledger lines a note at y needs: positive above the stave (counted from the top line),
// negative below (from the bottom line), 0 inside; the first space outside takes none.
[[nodiscard]] int LedgerLineCount(int y, int topLine, int bottomLine, int gap);
// Whether a click at the point, snapped to the place, is within its stave's reach: across the
// system's width, and up to three and a half line gaps above the top line or below the bottom
// line (a note above its third ledger line). Objects and the insertion marker go only there.
[[nodiscard]] bool WithinStaveReach(const CursorLocation& place, geom::Point<int> point);

// Sets the modes the page draws objects with (transparent text at the baseline) on a context
// a preview is painted on; the returned wrapper restores them.
[[nodiscard]] graphics::win::BaseDeviceContext PreviewModes(gdi::DeviceContext& dc);

// Ledger lines drawn from the stave line at base, outward.
struct LedgerLines {
  int count = 0;
  int base = 0;
};

class MusicToolBase : public IMusicTool, public std::enable_shared_from_this<MusicToolBase> {
 public:
  MusicToolBase(IQVContext* context, INotifier* notifier, const ShowWarningFunction& showWarning);
  MusicToolBase(const MusicToolBase&) = delete;
  MusicToolBase& operator=(const MusicToolBase&) = delete;
  // Switches the play-note-when-dragging setting off.
  ~MusicToolBase() override;

  bool LButtonDown(DC&, Point, Keys) override { return false; }
  bool LButtonUp(DC&, Point, Keys) override { return false; }
  bool LButtonDblClk(DC&, Point, Keys) override { return false; }
  bool RButtonDown(DC&, Point, Keys) override { return false; }
  bool RButtonUp(DC&, Point, Keys) override { return false; }
  bool RButtonDblClk(DC&, Point, Keys) override { return false; }
  bool MouseMove(DC&, Point, Keys) override { return false; }
  void CreateCursor() override { cursor_ = ToolCursor::Cross; }
  [[nodiscard]] ToolCursor GetCursor() const override { return cursor_; }
  // Remembers the zoom the preview was made for.
  void InitSavedBackground() override;
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> GetDragObject() const override {
    return dragObject_;
  }
  [[nodiscard]] std::shared_ptr<IDisplayable> GetDragDisplayObject() const override {
    return dragDisplay_;
  }
  [[nodiscard]] play::SharedMidiOutHandle* GetNotePreview() const override {
    return notePreview_.get();
  }
  void SetNotePreview(std::shared_ptr<play::SharedMidiOutHandle> player) override;
  void ResetNotePreview() override { notePreview_.reset(); }
  // "start" hides the user cursor; other values do nothing.
  void OnPageScroll(const std::string& value) override;
  void UpdateUserCursor(const int&) override {}
  void OnMarkerPosition(const Point&) override {}
  void OnChar(std::string) override {}

 protected:
  [[nodiscard]] IQVContext* Context() const { return context_; }
  [[nodiscard]] INotifier* Notifier() const { return notifier_; }
  [[nodiscard]] std::shared_ptr<ISong> Song() const;
  // Null when the page window is not a window of the program (tests without one).
  [[nodiscard]] IToolWindow* Window() const;
  [[nodiscard]] DisplayList* List() const;
  [[nodiscard]] const ShowWarningFunction& ShowWarning() const { return showWarning_; }
  void SetCursor(ToolCursor cursor) { cursor_ = cursor; }

  // The point snapped to the allowed marks near the reference stave.
  [[nodiscard]] AdjustedPosition SnapPoint(DC& dc, Point point, const std::shared_ptr<Stave>& stave,
                                           const std::vector<RuleMarkType>& marks) const;
  // The marks the object snaps to; division marks only without an object.
  [[nodiscard]] static std::vector<RuleMarkType> SnapMarksOf(const MusicObjectImpl* object);
  // The pick area in page units at the context's mapping.
  [[nodiscard]] int PickDistance(DC& dc) const;
  // Whether the mouse is still near the press: fewer than "Preferences.MouseMoveTolerance"
  // screen pixels from it in both x and y. A step of a note is about 4 pixels at 100%, so a
  // move of the tolerance itself already counts as a drag.
  [[nodiscard]] bool WithinMoveTolerance(DC& dc, Point press, Point point) const;
  [[nodiscard]] static geom::Rect<int> HitRect(Point point, int distance);
  [[nodiscard]] bool ZoomChanged() const;

  // The prepared object and a drag display object made for it.
  void SetDragObject(const std::shared_ptr<MusicObjectImpl>& object);
  void SetDragDisplay(std::shared_ptr<IDisplayable> display) { dragDisplay_ = std::move(display); }
  void ReleaseDrag();
  void SetDragPartKind(DisplayObjectType kind) { dragPartKind_ = kind; }
  [[nodiscard]] DisplayObjectType DragPartKind() const { return dragPartKind_; }

  // Paints the drag display object at the record (with ledger lines for notes) as the user
  // cursor, or takes the user cursor away; the page window repaints.
  void ShowPreview(const CursorPos& record);
  void HidePreview();
  // Ledger lines for a note at the record's snapped point; none without a valid position.
  [[nodiscard]] LedgerLines LedgerLinesAt(const CursorPos& record) const;

  // A warning box with a string-table text and the program's caption.
  void ShowRefusal(int textNumber) const;
  // Plays the note at the snapped position when the setting is on and a player exists; never
  // waits for the note to end.
  void PlayNoteAt(const CursorLocation& location) const;
  [[nodiscard]] bool MayMakeNotePreview() const;
  void MakeNotePreview();

  Point anchor_;           // the press point, the zoom's first corner, the marker point
  CursorPos shown_;        // the record last drawn
  Point lastDevicePoint_;  // the device point it was drawn at

 private:
  IQVContext* context_;
  INotifier* notifier_;
  ShowWarningFunction showWarning_;
  DisplayObjectType dragPartKind_ = DisplayObjectType::Stave;
  double zoomScale_ = 0.0;
  std::shared_ptr<IDisplayable> dragDisplay_;
  std::shared_ptr<MusicObjectImpl> dragObject_;
  std::shared_ptr<play::SharedMidiOutHandle> notePreview_;
  ToolCursor cursor_ = ToolCursor::Cross;
};

// The display kind a tool drags for an object.
[[nodiscard]] DisplayObjectType DragKindOf(const MusicObjectImpl& object);

}  // namespace qv
