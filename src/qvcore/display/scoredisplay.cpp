/*
 * Passes the model's display requests on to the context's display list and page window. Requests
 * that need only the list work without a window, while repaints, drag guides and the wait cursor
 * do nothing when there is none.
 */
#include "qvcore/display/scoredisplay.h"

#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

void ScoreDisplay::RebuildAndRepaint() {
  // The list is marked stale before the window is invalidated, so a repaint that follows finds the
  // rebuild flag already set.
  context_.GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* window = context_.GetPageWindow()) window->Invalidate(false);
}

void ScoreDisplay::RepaintObject(const std::shared_ptr<MusicObjectImpl>& object) {
  context_.GetDisplayList().ShowObjectOnDisplay(object);
}

void ScoreDisplay::ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) {
  context_.GetDisplayList().ClearObjectFromDisplay(object);
}

void ScoreDisplay::ClearShownSelection() { context_.GetDisplayList().SelectObjectsInRect({}); }

void ScoreDisplay::DrawDragGuides(gdi::DeviceContext& dc, const geom::Point<int>& at) {
  IPageWindow* window = context_.GetPageWindow();
  if (window == nullptr) return;
  window->DrawHorizontalGuide(dc, at.y);
  window->DrawVerticalGuide(dc, at.x);
}

bool ScoreDisplay::CanDrawSymbols() { return context_.GetPageWindow() != nullptr; }

// Call only while CanDrawSymbols returns true, since drawing goes straight to the page window.
void ScoreDisplay::DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol,
                              const geom::Point<int>& at) {
  context_.GetPageWindow()->DrawSymbol(dc, symbol, at);
}

void ScoreDisplay::ShowWaitCursor(bool show) {
  if (IPageWindow* window = context_.GetPageWindow()) window->ShowWaitCursor(show);
}

}  // namespace qv
