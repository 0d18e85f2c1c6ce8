/*
 * Passes the frame's navigation and note-entry commands straight to the page window, so those
 * commands depend on an interface and not on the window class. The adapter keeps no state besides
 * the window pointer, and results such as those of PageDown and PageUp come back unchanged.
 */
#include "gui/frame/pagewindowview.h"

#include "gui/view/pagewindow.h"

namespace qv::gui {

bool PageWindowView::PageDown() { return window_->PageDown(); }
bool PageWindowView::PageUp() { return window_->PageUp(); }
void PageWindowView::ScrollToTop() { window_->ScrollToTop(); }
void PageWindowView::ScrollToBottom() { window_->ScrollToBottom(); }
void PageWindowView::Zoom100() { window_->Zoom100(); }
void PageWindowView::ZoomOut(int step) { window_->ZoomOut(step); }
void PageWindowView::ZoomPage() { window_->ZoomPage(); }
void PageWindowView::ZoomPageWidth() { window_->ZoomPageWidth(); }

void PageWindowView::SetMarkerPosBP(Tick tick, int pitch, const std::shared_ptr<Stave>& stave) {
  // The interface has no fourth argument; every call through it passes true.
  window_->SetMarkerPosBP(tick, pitch, stave, true);
}

// The marker steps a division to either side for the arrows, as for Tab and Shift+Tab.
void PageWindowView::OnLeftArrow() { window_->MoveMarkerLeft(); }
void PageWindowView::OnRightArrow() { window_->MoveMarkerRight(); }
// Unlike left and right, these go to the window's own arrow handlers.
void PageWindowView::OnUpArrow() { window_->OnUpArrow(); }
void PageWindowView::OnDownArrow() { window_->OnDownArrow(); }
void PageWindowView::MoveMarkerRight() { window_->MoveMarkerRight(); }
void PageWindowView::MoveMarkerLeft() { window_->MoveMarkerLeft(); }
void PageWindowView::ClickAtMarker() { window_->ClickAtMarker(); }
void PageWindowView::SelectPointerTool() { window_->SelectPointerTool(); }

}  // namespace qv::gui
