/*
 * Draws the current page into a bitmap and shows that bitmap, centred and scrolled, on each paint.
 * Invalidate marks the bitmap stale; the next OnPaint has DrawPage rebuild it through SetWorld,
 * DoPage and the display list. Scrolling and uncovering the window reuse the bitmap without
 * building the page again. The context and notifier must outlive the window.
 */
#include "gui/frame/pagepreviewwindow.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "common/log.h"
#include "drawing/gdiwrappers.h"
#include "drawing/pagedrawing.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/display/colour.h"
#include "qvcore/display/idisplaylist.h"
#include "qvcore/display/pagebuild.h"
#include "qvcore/display/pagetextmeasure.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/pagedetails.h"

namespace qv {

namespace {

constexpr int kScreenDpi = 96;
constexpr int kScrollStep = 20;

wxColour ToWx(std::uint32_t colorRef) {
  const auto colour = graphics::Colour::FromColorRef(colorRef);
  return {colour.Red(), colour.Green(), colour.Blue()};
}

// The surface's ARGB pixels (opaque: the page is painted first) as a toolkit image.
wxImage ToImage(gdi::Surface& surface) {
  cairo_surface_t* target = cairo_get_target(surface.Cairo());
  // Cairo may hold back drawing; the flush completes it before the pixels are read directly.
  cairo_surface_flush(target);
  const auto size = surface.PixelSize();
  const unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  // False leaves the new image uncleared, since the loops write every pixel.
  wxImage image(size.width, size.height, false);
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < size.height; ++y) {
    // Rows are found by cairo's stride, the row length in bytes, and not by the width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < size.width; ++x, rgb += 3) {
      // Each pixel is one 32-bit value with alpha on top: 0xFF336699 gives the bytes 0x33, 0x66
      // and 0x99, and the alpha is dropped.
      rgb[0] = static_cast<unsigned char>(row[x] >> 16);
      rgb[1] = static_cast<unsigned char>(row[x] >> 8);
      rgb[2] = static_cast<unsigned char>(row[x]);
    }
  }
  return image;
}

}  // namespace

PagePreviewWindow::PagePreviewWindow(wxWindow* parent, IQVContext* context, INotifier* notifier,
                                     Clock::time_point started)
    : wxScrolledCanvas(parent, wxID_ANY),
      context_(context),
      notifier_(notifier),
      started_(started) {
  // The paint handler covers the whole window itself, so wx need not erase it first, which would
  // flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(kScrollStep, kScrollStep);
  Bind(wxEVT_PAINT, &PagePreviewWindow::OnPaint, this);
}

void PagePreviewWindow::Invalidate(bool /*erase*/) {
  stale_ = true;
  // Nothing is drawn here, so several calls before the next paint cost one rebuild.
  Refresh(false);
}

void PagePreviewWindow::SetWorld(gdi::DeviceContext& dc) {
  const auto pixels = PagePixels();
  // The origin is zero because scrolling moves the finished bitmap and not the page within it.
  graphics::win::SetupScreenMapping(dc, context_->GetPageSize().GetPaperSize(),
                                    context_->GetZoomScale(),
                                    geom::Rect<int>{0, 0, pixels.width, pixels.height}, {0, 0});
}

void PagePreviewWindow::DoPage(gdi::DeviceContext& dc) {
  const PageRange range = context_->GetPageDetails().GetPage(context_->GetCurrentPage());
  BuildPage(*context_, *notifier_, rulers_, graphics::win::GetOutputDeviceType(dc),
            range.startTick, PageTextMeasure());
}

void PagePreviewWindow::ShowWaitCursor(bool show) {
  SetCursor(show ? *wxHOURGLASS_CURSOR : wxNullCursor);
}

geom::Size<int> PagePreviewWindow::GetTextExtent(gdi::DeviceContext& /*dc*/, const IFont& font,
                                                 const std::string& text) {
  // Uses the same measure that DoPage gives to BuildPage, so both arrive at the same text sizes.
  return PageTextMeasure()(&font, text);
}

geom::Size<int> PagePreviewWindow::PagePixels() const {
  const auto paper = context_->GetPageSize().GetPaperSize();
  // Page units become screen pixels: a paper kPageUnitsPerInch wide gives 96 pixels at zoom 1 and
  // 48 at zoom 0.5.
  const double scale = kScreenDpi * context_->GetZoomScale() / graphics::win::kPageUnitsPerInch;
  return {graphics::win::RoundHalfAway(paper.width * scale),
          graphics::win::RoundHalfAway(paper.height * scale)};
}

bool PagePreviewWindow::DrawPage() {
  const auto pixels = PagePixels();
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  auto surface = gdi::Surface::MakeImage(pixels, kScreenDpi);
  if (!surface) {
    QV_LOG_ERROR("no page image: {}", surface.error().description);
    return false;
  }
  {
    const auto page = graphics::Colour::FromColorRef(context_->GetPageColour());
    cairo_t* cairo = (*surface)->Cairo();
    cairo_set_source_rgb(cairo, page.Red() / 255.0, page.Green() / 255.0, page.Blue() / 255.0);
    // Fills the image with an opaque colour, on which ToImage relies when it drops the alpha.
    cairo_paint(cairo);
    gdi::DeviceContext dc(**surface);
    // The mapping has to be set before the page is built, and the page built before the display
    // list is shown.
    SetWorld(dc);
    DoPage(dc);
    context_->GetDisplayList().ShowObjects(dc);
  }
  page_ = wxBitmap(ToImage(**surface));
  // The scroll range follows the new bitmap's size.
  SetVirtualSize(pixels.width, pixels.height);
  return true;
}

void PagePreviewWindow::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(ToWx(context_->GetMarginColour())));
  dc.Clear();
  try {
    // A false result leaves the page stale, so the next paint tries again.
    if (stale_ && DrawPage()) stale_ = false;
  } catch (const std::exception& error) {
    QV_LOG_ERROR("page {} not drawn: {}", context_->GetCurrentPage(), error.what());
    // After an exception there is no retry until the next Invalidate; otherwise each paint would
    // fail and log anew. An earlier bitmap, if there is one, is still shown.
    stale_ = false;
  }
  if (!page_.IsOk()) return;
  // Shifts the drawing by the scroll position. It comes after Clear, which fills the visible area.
  DoPrepareDC(dc);
  // Centres a narrower page: a client width of 1000 and a page of 794 give 103. For a client width
  // of 500 the result would be -147, so 0 is used and the rest is reached by scrolling.
  const int left = std::max((GetClientSize().GetWidth() - page_.GetWidth()) / 2, 0);
  dc.DrawBitmap(page_, left, 0);
  if (!painted_) {
    painted_ = true;
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started_);
    QV_LOG_INFO("first page painted {:.0f} ms after start", elapsed.count());
  }
}

}  // namespace qv
