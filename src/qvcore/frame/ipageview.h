#pragma once
// The page window's scrolling, zoom and insertion-marker operations that the frame's
// navigation and note-entry commands call. The window layer implements it over the page
// window; tests use a recording fake. Window thread only.

#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class Stave;

class IPageView {
 public:
  virtual ~IPageView() = default;

  // One screen down or up; false when the view was already at that end and nothing moved.
  virtual bool PageDown() = 0;
  virtual bool PageUp() = 0;
  // Without repainting: the callers repaint.
  virtual void ScrollToTop() = 0;
  virtual void ScrollToBottom() = 0;

  virtual void Zoom100() = 0;
  virtual void ZoomOut(int step) = 0;
  virtual void ZoomPage() = 0;
  virtual void ZoomPageWidth() = 0;

  // Moves the insertion marker to the tick and pitch on the stave, turning to its page.
  virtual void SetMarkerPosBP(Tick tick, int pitch, const std::shared_ptr<Stave>& stave) = 0;
  virtual void OnLeftArrow() = 0;
  virtual void OnRightArrow() = 0;
  virtual void OnUpArrow() = 0;
  virtual void OnDownArrow() = 0;
  // One division on or back.
  virtual void MoveMarkerRight() = 0;
  virtual void MoveMarkerLeft() = 0;
  // The current tool's left click, without keys, at the marker.
  virtual void ClickAtMarker() = 0;
  virtual void SelectPointerTool() = 0;
};

}  // namespace qv
