#pragma once
// The page window as the frame's navigation and note-entry commands see it. Window thread
// only.

#include <gsl/pointers>

#include "qvcore/frame/ipageview.h"

namespace qv {

class PageWindow;

namespace gui {

class PageWindowView final : public IPageView {
 public:
  // The page window is not owned and outlives the view.
  explicit PageWindowView(gsl::not_null<PageWindow*> window) : window_(window) {}

  bool PageDown() override;
  bool PageUp() override;
  void ScrollToTop() override;
  void ScrollToBottom() override;
  void Zoom100() override;
  void ZoomOut(int step) override;
  void ZoomPage() override;
  void ZoomPageWidth() override;
  void SetMarkerPosBP(Tick tick, int pitch, const std::shared_ptr<Stave>& stave) override;
  void OnLeftArrow() override;
  void OnRightArrow() override;
  void OnUpArrow() override;
  void OnDownArrow() override;
  void MoveMarkerRight() override;
  void MoveMarkerLeft() override;
  void ClickAtMarker() override;
  void SelectPointerTool() override;

 private:
  gsl::not_null<PageWindow*> window_;
};

}  // namespace gui
}  // namespace qv
