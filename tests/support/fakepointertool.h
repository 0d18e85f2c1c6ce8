#pragma once
// The pointer tool's use of the display list, without a window: clicks through a pick box
// around the point, a rubber band, and a drag of the selection that erases each outline by
// drawing it again before the next one and moves the objects on release.

#include <memory>
#include <optional>

#include "platform/gdi/devicecontext.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/edits/selectionmove.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/services/idisplayable.h"

namespace qv::test {

class FakePointerTool {
 public:
  static constexpr int kPickHalfSize = 3;

  FakePointerTool(IQVContext* context, DisplayList& list) : context_(context), list_(list) {}

  static geom::Rect<int> PickBox(geom::Point<int> at) {
    return {at.x - kPickHalfSize, at.y - kPickHalfSize, at.x + kPickHalfSize, at.y + kPickHalfSize};
  }

  std::shared_ptr<IDisplayable> Press(geom::Point<int> at) {
    grabbed_ = list_.LButtonDown(PickBox(at), at);
    mouseDown_ = at;
    return grabbed_;
  }
  std::shared_ptr<IDisplayable> DoubleClick(geom::Point<int> at) {
    return list_.LButtonDblClk(PickBox(at), at);
  }
  std::shared_ptr<IDisplayable> RightClick(geom::Point<int> at) {
    return list_.RButtonDown(PickBox(at), at);
  }
  void RubberBand(geom::Point<int> from, geom::Point<int> to) {
    list_.SelectObjectsInRect({from.x, from.y, to.x, to.y});
  }

  // The position a drag reports: the snapped point and where it lands.
  [[nodiscard]] CursorPos At(geom::Point<int> snapped, CursorLocation location) const {
    return {mouseDown_, snapped, snapped, std::move(location)};
  }
  void DragTo(gdi::DeviceContext& dc, const CursorPos& position, int deltaPitch) {
    EraseOutline(dc);
    list_.DragSelectedObjects(dc, position, deltaPitch, grabbed_);
    shown_ = Outline{position, deltaPitch};
  }
  void Release(gdi::DeviceContext& dc, const CursorPos& position, int deltaPitch) {
    EraseOutline(dc);
    SelectionMove(context_, list_.PartsToMove(grabbed_)).Move(position, deltaPitch, grabbed_);
  }

 private:
  struct Outline {
    CursorPos position;
    int deltaPitch = 0;
  };
  void EraseOutline(gdi::DeviceContext& dc) {
    if (!shown_) return;
    list_.DragSelectedObjects(dc, shown_->position, shown_->deltaPitch, grabbed_);
    shown_.reset();
  }

  IQVContext* context_;
  DisplayList& list_;
  std::shared_ptr<IDisplayable> grabbed_;
  geom::Point<int> mouseDown_;
  std::optional<Outline> shown_;
};

}  // namespace qv::test
