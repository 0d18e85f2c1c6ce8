#pragma once
// Shows the note tool's preview under the mouse, but its clicks place nothing.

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
  bool Click(DC& dc) {
    if (GetDragObject() && GetDragObject()->IsNote()) HideUserCursor(dc);
    return true;
  }
};

}  // namespace qv
