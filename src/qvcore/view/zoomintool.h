#pragma once
// Enlarges the view: a click zooms in one step about the visible area's centre; a drag draws
// a rectangle that becomes the visible area. It edits nothing.

#include "qvcore/view/musictoolbase.h"

namespace qv {

class ZoomInTool final : public MusicToolBase {
 public:
  using MusicToolBase::MusicToolBase;
  ~ZoomInTool() override;

  [[nodiscard]] int GetToolId() const override { return 12; }
  void CreateCursor() override { SetCursor(ToolCursor::ZoomIn); }
  bool LButtonDown(DC& dc, Point point, Keys keys) override;
  bool LButtonUp(DC& dc, Point point, Keys keys) override;
  bool RButtonDown(DC& dc, Point point, Keys keys) override;
  bool MouseMove(DC& dc, Point point, Keys keys) override;
  [[nodiscard]] bool IsDragging() const override { return rectangleShown_; }
  [[nodiscard]] bool IsUserCursorShown() const override { return false; }
  void HideUserCursor(DC&) override {}
  void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>&) override {}
  void CancelEdit() override {}
  void EditNext() override {}
  void EditPrevious() override {}
  void AcceptEdit() override {}

 private:
  void ToggleRectangle(DC& dc) const;
  // Lets the mouse go and erases a shown rectangle.
  void EndGesture(DC& dc);

  bool buttonDown_ = false;
  bool rectangleShown_ = false;
};

}  // namespace qv
