#pragma once
// Shows the current page in the work window until the page window takes its place: the page
// is built and drawn by the engine onto an image at the screen's resolution and the zoom, and
// the image is painted, scrolled, over the margin colour. Window thread only.

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <chrono>

#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/view/ipagewindow.h"

namespace qv {

class INotifier;
class IQVContext;

class PagePreviewWindow final : public wxScrolledCanvas, public IPageWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // Neither pointer is owned. started: when the process started (the first paint logs the
  // time since).
  PagePreviewWindow(wxWindow* parent, IQVContext* context, INotifier* notifier,
                    Clock::time_point started);

  void Invalidate(bool erase) override;
  void SetWorld(gdi::DeviceContext& dc) override;
  void DoPage(gdi::DeviceContext& dc) override;
  void ShowWaitCursor(bool show) override;
  void BuildMusicFonts() override {}
  void DrawHorizontalGuide(gdi::DeviceContext&, int) override {}
  void DrawVerticalGuide(gdi::DeviceContext&, int) override {}
  void DrawSymbol(gdi::DeviceContext&, SymbolIndex, const geom::Point<int>&) override {}
  void InvalidateLogicalRect(const geom::Rect<int>&) override { Invalidate(false); }
  void DrawHandle(gdi::DeviceContext&, const geom::Point<int>&) override {}
  void HighlightHandle(const geom::Point<int>&) override {}
  void UnHighlightHandle(const geom::Point<int>&) override {}
  void ShowHandles(gdi::DeviceContext&) override {}
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext& dc, const IFont& font,
                                              const std::string& text) override;

  // The page as last drawn; not ok before the first paint.
  [[nodiscard]] const wxBitmap& PageImage() const { return page_; }
  void ScrollToTop() { Scroll(0, 0); }

 private:
  void OnPaint(wxPaintEvent& event);
  // Builds and draws the current page onto page_; false (logged) when it cannot.
  bool DrawPage();
  [[nodiscard]] geom::Size<int> PagePixels() const;

  IQVContext* context_;
  INotifier* notifier_;
  RulerConstructor rulers_;
  Clock::time_point started_;
  wxBitmap page_;
  bool stale_ = true;
  bool painted_ = false;
};

}  // namespace qv
