/*
 * Tells a click from a drag by whether a rectangle was drawn while the button was down. The press
 * fixes the anchor and captures the mouse, moves redraw the rectangle, and the release zooms to it
 * or, after a plain click, by a step. The rectangle is drawn by XOR, so it is erased by drawing it
 * again with the same corners.
 */
#include "qvcore/view/zoomintool.h"

#include "drawing/xorfeedback.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/itoolwindow.h"

namespace qv {

namespace {

constexpr int kZoomStep = 4;

}  // namespace

ZoomInTool::~ZoomInTool() {
  if (!buttonDown_) return;
  if (IToolWindow* window = Window()) window->ReleaseCapture();
}

void ZoomInTool::ToggleRectangle(DC& dc) const {
  graphics::win::DrawXorRect(dc, {anchor_.x, anchor_.y, shown_.mousePt.x, shown_.mousePt.y},
                             Context()->GetHighlightColour());
}

bool ZoomInTool::LButtonDown(DC&, Point point, Keys) {
  anchor_ = point;
  buttonDown_ = true;
  if (IToolWindow* window = Window()) window->SetCapture();
  return true;
}

bool ZoomInTool::MouseMove(DC& dc, Point point, Keys) {
  if (!buttonDown_) return true;
  // Erases the old rectangle, which must happen before its corner is overwritten below.
  if (rectangleShown_) ToggleRectangle(dc);
  shown_.mousePt = point;
  ToggleRectangle(dc);
  rectangleShown_ = true;
  return true;
}

void ZoomInTool::EndGesture(DC& dc) {
  if (buttonDown_) {
    if (IToolWindow* window = Window()) window->ReleaseCapture();
  }
  if (rectangleShown_) ToggleRectangle(dc);
  buttonDown_ = false;
}

bool ZoomInTool::LButtonUp(DC& dc, Point, Keys) {
  if (!buttonDown_) return true;
  const bool dragged = rectangleShown_;
  EndGesture(dc);
  IToolWindow* window = Window();
  if (dragged) {
    const Point corner = shown_.mousePt;
    // A rectangle without width or height has no area to show, so such a drag does nothing.
    if (window != nullptr && corner.x != anchor_.x && corner.y != anchor_.y) {
      window->ZoomWindow({anchor_.x, anchor_.y, corner.x, corner.y});
      if (IPageWindow* page = Context()->GetPageWindow()) page->Invalidate(false);
    }
  } else if (window != nullptr) {
    window->ZoomIn(kZoomStep);
  }
  rectangleShown_ = false;
  return true;
}

bool ZoomInTool::RButtonDown(DC& dc, Point, Keys) {
  EndGesture(dc);
  // EndGesture leaves this flag set, so it is cleared here; the button release that follows then
  // finds no gesture.
  rectangleShown_ = false;
  return true;
}

}  // namespace qv
