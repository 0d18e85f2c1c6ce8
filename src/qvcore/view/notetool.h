#pragma once
// Places new objects: the prototype the palettes prepared (or, without one, a note made from
// the current tool properties) follows the mouse as the user cursor, snapped to the nearest
// allowed position, and a left click puts a copy into the song there as one undo step.
// Objects that need a value open their editor first; Cancel places nothing.

#include <boost/signals2/connection.hpp>
#include <memory>
#include <optional>
#include <tuple>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/layout/adjustedposition.h"
#include "qvcore/view/musictoolbase.h"

namespace qv {

class NoteTool : public MusicToolBase {
 public:
  // Follows the current tool properties, so a changed note value is what the next click or
  // Space places and what the preview shows at once.
  NoteTool(IQVContext* context, INotifier* notifier, const ShowWarningFunction& showWarning);
  // Takes the user cursor away.
  ~NoteTool() override;

  [[nodiscard]] int GetToolId() const override { return 2; }
  void CreateCursor() override { SetCursor(ToolCursor::Note); }
  void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>& object) override;
  bool MouseMove(DC& dc, Point point, Keys keys) override;
  bool LButtonDown(DC& dc, Point point, Keys keys) override;
  bool RButtonDown(DC& dc, Point point, Keys keys) override;
  [[nodiscard]] bool IsUserCursorShown() const override { return userCursorShown_; }
  void HideUserCursor(DC& dc) override;
  void UpdateUserCursor(const int& request) override;
  [[nodiscard]] bool IsDragging() const override { return false; }
  void CancelEdit() override {}
  void EditNext() override {}
  void EditPrevious() override {}
  void AcceptEdit() override {}

  // The position the preview was last shown at; its stave is the reference for a click.
  [[nodiscard]] const CursorLocation& GetCurrentPosition() const { return current_; }

 protected:
  void ShowUserCursor(const CursorPos& record);
  // Called before each move and click, and when the properties change: without a prepared
  // object the note tool makes a note of the current tool properties.
  virtual void PrepareDefaultObject() { PrepareNoteFromProperties(); }

 private:
  // The note choices of the current tool properties, to notice when they change.
  using NoteChoices = std::tuple<int, int, int, int, int, int>;
  // A note of the current tool properties when no prototype was prepared, or a new one when
  // the properties changed since.
  void PrepareNoteFromProperties();
  // The stave a click is snapped against: the marker's for Space at the insertion marker,
  // else the one the preview was last shown on, else the one under the mouse.
  [[nodiscard]] std::shared_ptr<Stave> ReferenceStave(Point point) const;
  // The insertion marker's position when the point is where the marker is drawn (Space clicks
  // there); empty otherwise.
  [[nodiscard]] std::optional<CursorLocation> MarkerAt(Point point) const;
  // The click's snapped position; with snapping off, a click at the marker takes the marker's
  // own tick, which its drawn x gives back only to the nearest page unit.
  [[nodiscard]] AdjustedPosition SnapClick(DC& dc, Point point,
                                           const std::shared_ptr<Stave>& stave) const;
  void ShowAgainUnderTheMouse();

  bool userCursorShown_ = false;
  bool ownPrototype_ = false;
  bool hiddenForPaint_ = false;
  NoteChoices choices_{};
  CursorLocation current_;
  boost::signals2::scoped_connection propertiesConnection_;
};

}  // namespace qv
