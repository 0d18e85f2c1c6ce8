#pragma once
// Shows the preview of the object prepared for it under the mouse, as the note tool does, but
// its clicks place nothing. It makes no object of its own: without a prepared one it shows
// nothing.

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/view/notetool.h"

namespace qv {

class MarkerTool final : public NoteTool {
 public:
  using NoteTool::NoteTool;

  [[nodiscard]] int GetToolId() const override { return 3; }
  bool LButtonDown(DC& dc, Point, Keys) override { return Click(dc); }
  bool RButtonDown(DC& dc, Point, Keys) override { return Click(dc); }

 private:
  void PrepareDefaultObject() override {}
  bool Click(DC& dc) {
    if (GetDragObject() && GetDragObject()->IsNote()) HideUserCursor(dc);
    return true;
  }
};

}  // namespace qv
