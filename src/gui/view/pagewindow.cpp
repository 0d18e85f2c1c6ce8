/*
 * Shows the current page through a backing store and turns mouse input and commands into calls on
 * the current tool, the marker, the zoom and the scroller. Changes collect as damage; the next
 * paint redraws the damaged box into the store, building the page first if the display list asks
 * for it, copies the store to the window and adds the overlay marks and the tool's preview. The
 * marker and the play tracker are XOR shapes, so state_ must record exactly what is drawn. Device
 * contexts map page units to client pixels and keep the scroller fitted to the page.
 */
#include "gui/view/pagewindow.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "common/log.h"
#include "common/loglines.h"
#include "drawing/clientdevicecontext.h"
#include "drawing/gdiprimitives.h"
#include "drawing/xorfeedback.h"
#include "gui/frame/commandidmap.h"
#include "gui/view/toolcursors.h"
#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "platform/ui/wxrect.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/font.h"
#include "qvcore/display/pagebuild.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/stave.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/iqvbasewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/inputrouting.h"
#include "qvcore/view/itoolholder.h"
#include "qvcore/view/markerplacement.h"
#include "qvcore/view/pageguides.h"
#include "qvcore/view/pageturn.h"
#include "qvcore/view/scrollerfit.h"
#include "qvcore/view/textextent.h"
#include "qvcore/view/trackerplacement.h"
#include "qvcore/view/viewsettings.h"
#include "qvcore/view/viewsignals.h"

namespace qv {

namespace {

constexpr int kDefaultDpi = 96;
constexpr int kMiddleLinePosition = 35;
// Selection changes between two paints that redraw their handles one by one.
constexpr int kHandleRedrawsBeforeWhole = 64;

int ScreenDpi() {
  // A display that reports no resolution falls back to 96.
  const wxSize ppi = wxGetDisplayPPI();
  return ppi.GetHeight() > 0 ? ppi.GetHeight() : kDefaultDpi;
}

geom::Rect<int> ToRect(const wxRect& rect) {
  // The right and bottom of a wxRect are its last pixels, while geom::Rect ends one past them: a
  // wxRect at 0 that is 100 wide has GetRight 99 and becomes right 100.
  return {rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

using ui::ToWxRect;

gdi::GdiHandle SolidBrush(ColorRef colour) {
  return gdi::GdiHandle::MakeBrush({gdi::BS_SOLID, colour});
}

// The key flags of a mouse event as the tools read them.
unsigned long long KeysOf(const wxMouseEvent& event) {
  return ToolKeys(event.ShiftDown(), event.ControlDown(), event.LeftIsDown(), event.RightIsDown());
}

}  // namespace

wxBEGIN_EVENT_TABLE(PageWindow, wxWindow) EVT_PAINT(PageWindow::OnPaint)
    EVT_SIZE(PageWindow::OnSize) EVT_SCROLLWIN(PageWindow::OnScroll)
        EVT_MOUSEWHEEL(PageWindow::OnMouseWheel) EVT_LEFT_DOWN(PageWindow::OnLeftDown)
            EVT_LEFT_UP(PageWindow::OnLeftUp) EVT_LEFT_DCLICK(PageWindow::OnLeftDClick)
                EVT_RIGHT_DOWN(PageWindow::OnRightDown) EVT_RIGHT_DCLICK(PageWindow::OnRightDClick)
                    EVT_MOTION(PageWindow::OnMouseMove) EVT_LEAVE_WINDOW(PageWindow::OnMouseLeave)
                        EVT_MOUSE_CAPTURE_LOST(PageWindow::OnCaptureLost) wxEND_EVENT_TABLE()

                            PageWindow::PageWindow(wxWindow* parent,
                                                   gsl::not_null<IQVContext*> context,
                                                   gsl::not_null<IRulerConstructor*> rulers,
                                                   gsl::not_null<IWindowDispatcher*> dispatcher,
                                                   UserActionRunner run)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 30), wxSize(470, 100),
               wxVSCROLL | wxHSCROLL | wxALWAYS_SHOW_SB | wxFULL_REPAINT_ON_RESIZE, "PageWindow"),
      context_(context),
      notifier_(context->GetNotifier()),
      rulers_(rulers),
      overlay_([this](const geom::Rect<int>& area) { RefreshRect(ToWxRect(area), false); }),
      dpi_(ScreenDpi()),
      ticks_(TickForwarder::Make(dispatcher,
                                 [this](Tick tick, bool finished) {
                                   // The last tick of a playback is placed first, which may turn
                                   // the page or scroll, and only then is the tracker hidden.
                                   SetPlayTrackerPosBP(tick);
                                   if (finished) HidePlayTracker();
                                 })),
      run_(std::move(run)) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxWHITE);
  // A surface of one pixel that gives GetDC's contexts a device and a resolution. If it cannot be
  // made, GetDC returns null, which the users of a client context test for.
  scratch_ = gdi::Surface::MakeImage({1, 1}, dpi_).value_or(nullptr);
  QV_LOG_INFO(loglines::kPageWindowDpi, dpi_);
  BuildMusicFonts();
  state_.minTrackerInterval = MinTrackerIntervalOf(*context_);
  Subscribe();
  context_->SelectTool(view::kPointerToolId);
}

PageWindow::~PageWindow() {
  // Tasks still queued on the dispatcher find the window gone.
  connections_.clear();
  // The play subscriptions hold their own share of this mailbox, so it can outlive the window;
  // closing it cuts the callback that uses the window.
  ticks_->Close();
}

// --- Mapping

ScreenView PageWindow::CurrentView() const {
  return {context_->GetZoomScale(), GetClientRect(), scroller_.Origin()};
}

// Empty for a negative client size, where ClientSize gives 0 instead, so the mapping can tell a
// missing client area from an empty one.
std::optional<geom::Rect<int>> PageWindow::GetClientRect() const {
  const wxSize size = GetClientSize();
  if (size.GetWidth() < 0 || size.GetHeight() < 0) return std::nullopt;
  return geom::Rect<int>{0, 0, size.GetWidth(), size.GetHeight()};
}

geom::Size<int> PageWindow::ClientSize() const {
  const wxSize size = GetClientSize();
  return {std::max(size.GetWidth(), 0), std::max(size.GetHeight(), 0)};
}

// Sets the page mapping on the context and, as a side effect, fits the scroller to the page. That
// fit may move the scroll position, clear the overlay and damage the window, so even asking for a
// context can cause a repaint.
void PageWindow::SetWorld(gdi::DeviceContext& dc) {
  const auto page = SetPageWorld(dc, context_->GetPageSize().GetPaperSize(),
                                 context_->GetControlFlags(), CurrentView());
  if (page) ConfigureScroller(*page);
}

void PageWindow::ConfigureScroller(const graphics::win::ScreenPage& page) {
  const ScrollerFit fit = FitScrollerToPage(
      scroller_, ScrollerSettingsOf(context_->GetControlFlags()), ClientSize(), page);
  // The two results are apart: new ranges need just the bars updated, while a moved origin makes
  // the overlay and the store out of date.
  if (fit.barsChanged) SyncScrollBars();
  if (fit.moved) MappingChanged();
}

std::optional<geom::Rect<int>> PageWindow::VisiblePageRect() {
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return std::nullopt;
  return ClientInPage(*client.GetDC(), ClientSize());
}

std::optional<geom::Rect<int>> PageWindow::PageRectInClient(const geom::Rect<int>& page) {
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return std::nullopt;
  return PageInClient(*client.GetDC(), page);
}

// The scroller holds the true position and the bars copy it, so every change goes to the scroller
// first and then through here.
void PageWindow::SyncScrollBars() {
  SetScrollbar(wxHORIZONTAL, scroller_.X().position, scroller_.X().page, scroller_.X().range);
  SetScrollbar(wxVERTICAL, scroller_.Y().position, scroller_.Y().page, scroller_.Y().range);
}

// --- Client device contexts

gdi::DeviceContext* PageWindow::GetDC() {
  if (!scratch_) return nullptr;
  // The caller must hand the context back to ReleaseDC, which deletes it. Its surface is the
  // scratch pixel, so it serves for mapping points and for marks kept in the overlay, not for
  // drawing the page.
  auto* dc = new gdi::DeviceContext(*scratch_);
  dc->AttachOverlay(&overlay_);
  SetWorld(*dc);
  return dc;
}

void PageWindow::ReleaseDC(gdi::DeviceContext* dc) { delete dc; }

// --- Damage and painting

void PageWindow::Invalidate(bool /*erase*/) { Damage(); }

void PageWindow::Damage() {
  const geom::Size<int> size = ClientSize();
  // Damaged whole since the last paint: the repaint asked for then is still to come.
  if (!damaged_.IsEmpty() &&
      damaged_.Contains(wxRect(0, 0, size.width, size.height)) == wxInRegion) {
    return;
  }
  // damaged_ tells the next paint which part of the store to draw again, while Refresh just asks
  // for a paint. Calling Refresh alone copies the store as it is.
  damaged_.Union(0, 0, size.width, size.height);
  Refresh(false);
}

void PageWindow::Damage(const geom::Rect<int>& device) {
  // An inverted rectangle counts as empty and is dropped, so callers must put the corners in order
  // first, as InvalidateLogicalRect does.
  if (device.right <= device.left || device.bottom <= device.top) return;
  damaged_.Union(ToWxRect(device));
  RefreshRect(ToWxRect(device), false);
}

void PageWindow::InvalidateLogicalRect(const geom::Rect<int>& rect) {
  const auto corners = PageRectInClient(rect);
  if (!corners) return;
  const geom::Rect<int> device = Normalised(*corners);
  // Grown so that lines along the edges are covered after rounding: a device rectangle from 10 to
  // 20 becomes 9 to 22 on each axis.
  Damage({device.left - 1, device.top - 1, device.right + 2, device.bottom + 2});
}

void PageWindow::UpdateBackingStore() {
  const geom::Size<int> size = ClientSize();
  if (size.width == 0 || size.height == 0) return;
  // A store of a new size has no page in it yet, so all of it is damaged. If it cannot be made,
  // the damage stays and the next paint tries again.
  if (!store_ || store_->PixelSize() != size) {
    store_ = gdi::Surface::MakeImage(size, dpi_).value_or(nullptr);
    damaged_ = wxRegion(0, 0, size.width, size.height);
    if (!store_) return;
  }
  // The scroller follows the page's size at this zoom before anything is drawn.
  ReleaseDC(GetDC());
  // The count of single handle redraws starts again with each update of the store;
  // OnObjectNotification stops at its limit until then.
  handleRedraws_ = 0;
  if (damaged_.IsEmpty()) return;
  // Just the bounding box is drawn, so two small areas in opposite corners redraw nearly the whole
  // page.
  const wxRect box = damaged_.GetBox().Intersect(wxRect(0, 0, size.width, size.height));
  // Cleared before drawing, so damage reported by a listener while the page is drawn is kept for
  // the next paint.
  damaged_.Clear();
  if (!box.IsEmpty()) RenderInto(ToRect(box));
}

void PageWindow::RenderInto(const geom::Rect<int>& device) {
  const auto started = std::chrono::steady_clock::now();
  bool rebuilt = false;
  cairo_t* cr = store_->Cairo();
  cairo_save(cr);
  // The clip leaves the pixels outside the damaged box as they were; without it the white fill
  // would wipe the whole store.
  cairo_rectangle(cr, device.left, device.top, device.right - device.left,
                  device.bottom - device.top);
  cairo_clip(cr);
  store_->PaintWhite();
  {
    gdi::DeviceContext dc(*store_);
    notifier_->Notify(view::kPaintingStarts);
    SetWorld(dc);
    const geom::Rect<int> update = DeviceInPage(dc, device);
    qv::Layout& layout = LayoutOf(*context_);
    // Drawing the objects can change the current ruler, so it is remembered here and put back
    // below. After a rebuild it is not put back, since it belongs to the page as it was before.
    const auto ruler = layout.GetCurrentRuler();
    IDisplayList& list = context_->GetDisplayList();
    // Asked once, before DoPage, because building the page can change the answer and the ruler's
    // fate below depends on it.
    const bool rebuild = list.NeedsRebuild();
    rebuilt = rebuild;
    // The build comes before any drawing because it fills the list that ShowObjects draws; the
    // background then goes under the objects.
    if (rebuild) DoPage(dc);
    PaintBackground(dc);
    list.ShowObjects(dc, update);
    if (!rebuild) layout.SetCurrentRuler(ruler);
    notifier_->Notify(view::kPaintingFinished);
  }
  cairo_restore(cr);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  QV_LOG_DEBUG(loglines::kPageAreaDrawn, device.right - device.left, device.bottom - device.top,
               took.count(), rebuilt ? " (page built)" : "");
}

void PageWindow::PaintBackground(gdi::DeviceContext& dc) const {
  IPageSize& pageSize = context_->GetPageSize();
  const geom::Size<int> paper = pageSize.GetPaperSize();
  const auto margins = pageSize.GetMargins();
  const int saved = dc.SaveDC();
  // With a null pen the rectangles get no outline. The margin colour covers the whole paper first
  // and the page colour then covers the part inside the margins.
  dc.SelectObject(gdi::GdiHandle::MakePen({gdi::PS_NULL, 0, 0}));
  dc.SelectObject(SolidBrush(context_->GetMarginColour()));
  dc.Rectangle({0, 0, paper.width, paper.height});
  dc.SelectObject(SolidBrush(context_->GetPageColour()));
  dc.Rectangle(AreaInsideMargins(paper, margins));
  dc.RestoreDC(saved);
}

void PageWindow::OnPaint(wxPaintEvent&) {
  // wx requires a paint context in every paint handler, even when nothing gets drawn; without it
  // the area stays invalid and paint events keep coming.
  wxPaintDC paintDC(this);
  UpdateBackingStore();
  auto* cr = static_cast<cairo_t*>(paintDC.GetHandle());
  if (cr == nullptr || !store_) return;
  cairo_save(cr);
  // The marks are drawn on the window after this copy and never into the store, so they can move
  // or vanish without drawing the page again.
  cairo_set_source_surface(cr, cairo_get_target(store_->Cairo()), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  auto window = gdi::Surface::FromContext(cr, ClientSize(), dpi_, gdi::Surface::Kind::Display);
  if (!window) return;
  PaintMarks(**window);
}

void PageWindow::PaintMarks(gdi::Surface& surface) {
  overlay_.Paint(surface);
  if (!userCursor_) return;
  gdi::DeviceContext dc(surface);
  SetWorld(dc);
  // While this is set, guides drawn by the preview go straight to this paint's context instead of
  // a client context; see DrawXorGuide.
  previewPaint_ = &dc;
  userCursor_(dc);
  previewPaint_ = nullptr;
}

void PageWindow::OnSize(wxSizeEvent& event) {
  // A new size changes the mapping at once; the store is made anew at the next paint, when
  // UpdateBackingStore sees the different size.
  MappingChanged();
  event.Skip();
}

// --- Page building and fonts

void PageWindow::DoPage(gdi::DeviceContext& dc) {
  // The build starts from the first tick of the current page. A text measured without a font of
  // its own uses the context's font as it was when the build began.
  const PageRange range = context_->GetPageDetails().GetPage(context_->GetCurrentPage());
  const IFont* current = &context_->GetFont();
  BuildPage(*context_, *notifier_, *rulers_, dc.DeviceKind(), range.startTick,
            [this, &dc, current](const IFont* font, const std::string& text) {
              return GetTextExtent(dc, font != nullptr ? *font : *current, text);
            });
  // The status line takes its page number from this announcement, so a page turned without a mouse
  // move still shows there.
  PublishCursorLocation();
}

void PageWindow::ShowWaitCursor(bool show) {
  // wx counts busy cursors, so each call with true needs one with false; the test below makes a
  // surplus false harmless.
  if (show) {
    wxBeginBusyCursor();
  } else if (wxIsBusy()) {
    wxEndBusyCursor();
  }
}

void PageWindow::BuildMusicFonts() {
  // The faces depend on the control flags, the song, which may be null, and the line gap.
  // Subscribe calls this again when the line gap changes.
  const auto song = context_->GetSong();
  const MusicFontFaces faces = MusicFontFacesOf(context_->GetControlFlags(), song.get());
  graphics::win::BuildMusicFonts(fonts_, faces.primary, faces.secondary, context_->GetLineGap(),
                                 faces.graceSize);
}

void PageWindow::DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol,
                            const geom::Point<int>& at) {
  graphics::win::DrawSymbol(dc, symbol, at, fonts_);
}

geom::Size<int> PageWindow::GetTextExtent(gdi::DeviceContext& dc, const IFont& font,
                                          const std::string& text) {
  return TextExtentWithGap(dc, font, text, context_->GetLineGap());
}

// --- Guides and handles

void PageWindow::DrawHorizontalGuide(gdi::DeviceContext&, int y) {
  const IPageSize& page = context_->GetPageSize();
  DrawXorGuide(HorizontalGuideLine(y, page.GetPaperSize(), page.GetMargins()));
}

void PageWindow::DrawVerticalGuide(gdi::DeviceContext&, int x) {
  const IPageSize& page = context_->GetPageSize();
  DrawXorGuide(VerticalGuideLine(x, page.GetPaperSize(), page.GetMargins()));
}

void PageWindow::DrawXorGuide(const geom::Rect<int>& line) {
  // Inside a paint the line must go to the context being painted. Elsewhere it goes through a
  // client context, where drawing the same line a second time removes it again.
  if (previewPaint_ != nullptr) {
    graphics::win::DrawXorLine(*previewPaint_, line, context_->GetHighlightColour());
    return;
  }
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return;
  graphics::win::DrawXorLine(*client.GetDC(), line, context_->GetHighlightColour());
}

void PageWindow::DrawHandle(gdi::DeviceContext& dc, const geom::Point<int>& at) {
  graphics::win::DrawHandleRect(dc, at, context_->GetHighlightColour());
}

// The handle squares are drawn by the paint: both only invalidate the square, 5 pixels either
// side of the point.
void PageWindow::HighlightHandle(const geom::Point<int>& at) { UnHighlightHandle(at); }

void PageWindow::UnHighlightHandle(const geom::Point<int>& at) {
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return;
  const auto centre = client.GetDC()->LPtoDP(at);
  constexpr int kHalf = 5;
  // One past the last pixel on the right and bottom: a centre at 100 damages 95 up to 106, which
  // is 11 pixels.
  Damage({centre.x - kHalf, centre.y - kHalf, centre.x + kHalf + 1, centre.y + kHalf + 1});
}

void PageWindow::ShowHandles(gdi::DeviceContext& dc) {
  const auto* list = dynamic_cast<const DisplayList*>(&context_->GetDisplayList());
  // The handles can be listed only from a DisplayList; with another kind of list, or while they
  // are switched off, none are drawn.
  if (list == nullptr || !handlesShown_) return;
  const ColorRef colour = context_->GetHandleColour();
  list->ForEach(
      [&](const std::shared_ptr<IDisplayable>& display) {
        graphics::win::DrawHandleRect(dc, display->GetPosition(), colour);
      },
      [](const std::shared_ptr<IDisplayable>& display) {
        return IsMainDisplayType(display->GetDisplayType());
      });
}

// --- Zoom

void PageWindow::ZoomAtTopLeft(std::optional<double> scale) {
  // Without a scale, as when no fit can be worked out, zoom and scroll position stay as they are.
  if (!scale) return;
  context_->SetZoomScale(*scale, 1);
  scroller_.ScrollTo(0, 0);
  ScrollChanged();
}

void PageWindow::Zoom100() { ZoomAtTopLeft(1.0); }

void PageWindow::ZoomPage() {
  ZoomAtTopLeft(FitScale(ClientSize().height, dpi_, context_->GetPageSize().GetPaperSize().height));
}

void PageWindow::ZoomPageWidth() {
  ZoomAtTopLeft(FitScale(ClientSize().width, dpi_, context_->GetPageSize().GetPaperSize().width));
}

void PageWindow::ZoomOut(int amount) {
  const auto visible = VisiblePageRect();
  // Zooming out asks ZoomWindow to fit a rectangle derived from the visible one, so both zoom
  // directions share its scale limits and centring.
  if (visible) ZoomWindow(ZoomOutRect(*visible, amount, context_->GetZoomIncrement()));
}

void PageWindow::ZoomIn(int amount) {
  const auto visible = VisiblePageRect();
  if (visible) ZoomWindow(ZoomInRect(*visible, amount, context_->GetZoomIncrement()));
}

// Measures the wanted page rectangle in client pixels at the present zoom and derives the new
// scale from that size and the client's. Corners may come in any order. If no scale results,
// nothing changes.
void PageWindow::ZoomWindow(const geom::Rect<int>& pageRect) {
  const geom::Rect<int> rect = Normalised(pageRect);
  const auto device = PageRectInClient(rect);
  if (!device) return;
  const auto scale = ZoomWindowScale(context_->GetZoomScale(), ClientSize(),
                                     {device->right - device->left, device->bottom - device->top});
  if (!scale) return;
  QV_LOG_DEBUG("current zoom {} new zoom {} scrlr x {} y {} range x {} y {}",
               context_->GetZoomScale(), *scale, scroller_.X().position, scroller_.Y().position,
               scroller_.X().range, scroller_.Y().range);
  context_->SetZoomScale(*scale, 1);
  // This context must be made after the zoom is set: its mapping, and the scroller fitted to it,
  // then belong to the new scale, and the centring position is worked out from them.
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return;
  const geom::Point<int> position = CentringScrollPosition(
      *client.GetDC(), rect, ClientSize(), {scroller_.X().unit, scroller_.Y().unit});
  scroller_.ScrollTo(position.x, position.y);
  ScrollChanged();
}

// --- Scrolling

void PageWindow::ScrollChanged() {
  SyncScrollBars();
  MappingChanged();
}

// The marks are device shapes: after a change of the mapping the marker is put back at its
// page point, and the tracker waits for the next tick.
void PageWindow::MappingChanged() {
  overlay_.Clear();
  state_.tracker.valid = false;
  state_.tracker.shown = false;
  // Drawn directly, since ShowMarker does nothing while the marker counts as shown and would
  // announce the point again.
  if (state_.marker.shown) DrawMarkerShape(state_.marker.point);
  Damage();
}

bool PageWindow::PageVertically(Scroller::Request request) {
  // The result is false at the end of the range, so a caller can tell that there was nothing left
  // to scroll.
  const bool moved = scroller_.Perform(Scroller::Axis::Vertical, request);
  if (moved) ScrollChanged();
  return moved;
}

bool PageWindow::PageDown() { return PageVertically(Scroller::Request::PageDown); }

bool PageWindow::PageUp() { return PageVertically(Scroller::Request::PageUp); }

void PageWindow::ScrollToTop() {
  if (scroller_.ScrollTo(scroller_.X().position, 0)) ScrollChanged();
}

void PageWindow::ScrollToBottom() {
  // The full range is passed as the target, with the horizontal position kept.
  if (scroller_.ScrollTo(scroller_.X().position, scroller_.Y().range)) ScrollChanged();
}

void PageWindow::OnScroll(wxScrollWinEvent& event) {
  const auto axis = event.GetOrientation() == wxHORIZONTAL ? Scroller::Axis::Horizontal
                                                           : Scroller::Axis::Vertical;
  const wxEventType type = event.GetEventType();
  std::optional<Scroller::Request> request;
  if (type == wxEVT_SCROLLWIN_LINEUP)
    request = Scroller::Request::LineUp;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    request = Scroller::Request::LineDown;
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    request = Scroller::Request::PageUp;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    request = Scroller::Request::PageDown;
  else if (type == wxEVT_SCROLLWIN_TOP)
    request = Scroller::Request::Top;
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    request = Scroller::Request::Bottom;
  else if (type == wxEVT_SCROLLWIN_THUMBRELEASE)
    request = Scroller::Request::Thumb;
  else if (type == wxEVT_SCROLLWIN_THUMBTRACK && scroller_.TrackMode())
    request = Scroller::Request::Thumb;
  if (!request) return;
  // This window listens to the topic itself: the start hides the play tracker and holds it back,
  // and the finish lets it return. The two must stay paired, so nothing may return between them.
  notifier_->Notify("PageWindow.Scroll", "start");
  if (scroller_.Perform(axis, *request, event.GetPosition())) ScrollChanged();
  notifier_->Notify("PageWindow.Scroll", "finish");
}

void PageWindow::OnMouseWheel(wxMouseEvent& event) {
  // With Shift or Ctrl held the wheel is left to other handlers.
  if (event.ShiftDown() || event.ControlDown()) {
    event.Skip();
    return;
  }
  const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
  // A wheel set to scroll by pages is passed on as -1 lines; otherwise at least one line is used,
  // even if the system reports 0.
  const int lines = event.IsPageScroll() ? -1 : std::max(event.GetLinesPerAction(), 1);
  if (scroller_.Wheel(horizontal ? Scroller::Axis::Horizontal : Scroller::Axis::Vertical,
                      event.GetWheelRotation(), lines)) {
    ScrollChanged();
  }
}

// --- Insertion marker

void PageWindow::DrawMarkerShape(geom::Point<int> point) {
  // The point (0, 0) stands for a marker that has no place yet, as after MarkerToSongStart.
  if (point == geom::Point<int>{}) return;
  const graphics::win::ClientDeviceContext client(this);
  gdi::DeviceContext* dc = client.GetDC();
  if (dc == nullptr) return;
  // Ten device units are turned into page units, so the cross keeps its size on screen at any
  // zoom, and never falls below 1. With h 20 and the point (500, 300) the arms run from 480 to 520
  // and from 280 to 320.
  const int h = std::max(dc->GetMapping().LogicalLengthX(10), 1);
  const ColorRef colour = context_->GetHighlightColour();
  graphics::win::DrawXorMarkerLine(*dc, {point.x - h, point.y, point.x + h, point.y}, colour);
  graphics::win::DrawXorMarkerLine(*dc, {point.x, point.y - h, point.x, point.y + h}, colour);
}

void PageWindow::ShowMarker(geom::Point<int> point) {
  // A shown marker is left alone, since drawing the XOR cross again would erase it. To move it,
  // call HideMarker first.
  if (state_.marker.shown) return;
  state_.marker.point = point;
  DrawMarkerShape(point);
  state_.marker.shown = true;
  notifier_->Notify(view::kMarkerPoint, point);
}

void PageWindow::HideMarker() {
  if (!state_.marker.shown) return;
  // Erases by drawing the same cross again, so state_.marker.point must not change while the
  // marker is shown.
  DrawMarkerShape(state_.marker.point);
  state_.marker.shown = false;
}

// Moves the drawn cross only; the musical position in markerPos stays, unlike in SetMarkerAtPoint.
void PageWindow::MoveMarkerTo(geom::Point<int> point) {
  const geom::Point<int> clamped = ClampToPaper(point, context_->GetPageSize().GetPaperSize());
  HideMarker();
  ShowMarker(clamped);
}

void PageWindow::SetMarkerAtPoint(geom::Point<int> point, const std::shared_ptr<Stave>& stave) {
  const geom::Point<int> clamped = ClampToPaper(point, context_->GetPageSize().GetPaperSize());
  // The musical position is snapped while the cross is drawn at the point given, so the two can
  // differ a little.
  AssignIfChanged(state_.markerPos, SnappedMarkerPosition(*context_, clamped, stave));
  PublishMarker();
  HideMarker();
  ShowMarker(clamped);
}

// Paste, merge, the region edits and the current stave read the marker from the context.
void PageWindow::PublishMarker() { context_->GetEditState().markerPosition = state_.markerPos; }

void PageWindow::TurnToPageOf(Tick tick) {
  if (!qv::TurnToPageOf(*context_, tick)) return;
  Damage();
  // Drawn at once instead of at the next paint event, because the callers place the marker or
  // tracker by the new page's rulers straight afterwards.
  UpdateBackingStore();
}

bool PageWindow::Follow(PageFollower& follower, geom::Point<int> point) {
  const auto visible = VisiblePageRect();
  // Gives true just when the view really scrolled; by then the store is already drawn at the new
  // position.
  if (!visible || !follower.Page(scroller_, *visible, point)) return false;
  ScrollChanged();
  UpdateBackingStore();
  return true;
}

bool PageWindow::FollowPlacement(Tick tick, const PageFollower::Place& place) {
  PageFollower follower;
  return PageFollower::Follow(
      [this, tick, &place] {
        // The ruler is chosen by the tick before each placement, as a redraw after a scroll can
        // rebuild the page and leave another ruler current.
        LayoutOf(*context_).SetCurrentRulerFromTick(tick);
        return place();
      },
      [this, &follower](geom::Point<int> point) { return Follow(follower, point); });
}

void PageWindow::SetMarkerPosBP(Tick tick, int pitch, const std::shared_ptr<Stave>& stave,
                                bool usePitch) {
  if (!stave) return;
  const auto song = context_->GetSong();
  if (!song || !MarkerMayMoveTo(*song, tick)) return;
  // The page is turned before anything is placed, since the position is found in the layout of the
  // current page.
  TurnToPageOf(tick);
  // A negative tick is placed at the start: -120 becomes 0. The tests above still saw the tick as
  // it was given.
  const Tick at = std::max<Tick>(tick, 0);
  qv::Layout& layout = LayoutOf(*context_);
  // A working copy: the stored point must stay as drawn until HideMarker has erased the old cross.
  geom::Point<int> point = state_.marker.point;
  // Without a position for the pitch the marker stays at the last point placed.
  FollowPlacement(at, [&]() -> std::optional<geom::Point<int>> {
    // Without usePitch the cross keeps its last point, clamped to the paper, and only the musical
    // position changes.
    if (usePitch) {
      const auto placed = MarkerPointOfPitch(layout, at, stave, pitch);
      if (!placed) return std::nullopt;
      point = *placed;
    }
    point = ClampToPaper(point, context_->GetPageSize().GetPaperSize());
    return point;
  });
  HideMarker();
  ShowMarker(point);
  // Read after FollowPlacement, so the current ruler is the one of this tick.
  AssignIfChanged(state_.markerPos, CursorLocation(at, layout.GetCurrentRuler(), stave, pitch));
  PublishMarker();
}

void PageWindow::MoveMarkerLeft() {
  const auto width = MarkerStep(*context_, state_.markerPos);
  // No step width means there is nothing to step by, so the marker stays where it is.
  if (!width) return;
  StepMarkerTo(PreviousDivisionTick(state_.markerPos.tick, *width));
}

void PageWindow::MoveMarkerRight() {
  // Only stepping right can run into the page limit, so MoveMarkerLeft has no such test.
  if (!BelowPageLimit(context_->GetCurrentPage(), context_->GetControlFlags())) return;
  const auto width = MarkerStep(*context_, state_.markerPos);
  if (!width) return;
  StepMarkerTo(NextDivisionTick(state_.markerPos.tick, *width));
}

void PageWindow::StepMarkerTo(Tick tick) {
  const StavePitch kept = MarkerStepStavePitch(LayoutOf(*context_), state_);
  // The stave is held weakly; if it is gone, lock gives null and SetMarkerPosBP leaves the marker
  // alone.
  SetMarkerPosBP(tick, kept.pitch, kept.stave.lock(), true);
}

void PageWindow::MoveMarkerByHalfGaps(int halfGaps) {
  LayoutOf(*context_).SetCurrentRulerFromTick(state_.mousePos.tick);
  const geom::Point<int> point = state_.marker.point;
  // Only y changes, and y grows downwards, so the up arrow passes -1. The musical position in
  // markerPos is not updated.
  MoveMarkerTo({point.x, MarkerYByHalfGaps(point.y, halfGaps, context_->GetLineGap())});
  PublishCursorLocation();
}

void PageWindow::OnUpArrow() { MoveMarkerByHalfGaps(-1); }

void PageWindow::OnDownArrow() { MoveMarkerByHalfGaps(1); }

void PageWindow::ClickAtMarker() {
  // The bars may have been spaced again since the marker was drawn: it goes back to its tick,
  // so Space enters where the marker stands in the music.
  if (state_.markerPos.isValid && LayoutOf(*context_).GetRulerFromTick(state_.markerPos.tick)) {
    StepMarkerTo(state_.markerPos.tick);
  }
  const auto tool = CurrentToolOf(*context_);
  // Made after the step above, which may have turned the page or scrolled, so the context has the
  // mapping the click needs.
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return;
  if (tool) ClickTool(*tool, *client.GetDC(), state_.marker.point);
}

void PageWindow::MarkerToSongStart() {
  // Hidden while the old point is still known, then the empty position is published, so a song
  // without staves does not keep the marker of the one before.
  HideMarker();
  state_.marker.point = {};
  state_.markerPos = CursorLocation{};
  PublishMarker();
  const auto song = context_->GetSong();
  if (!song || song->GetStaves().empty()) return;
  const auto first = song->GetStaves().front();
  // Until the new song's page is laid out the marker knows its place but draws nothing; the
  // next Space or step draws it there.
  state_.markerPos = CursorLocation(0, nullptr, first, kMiddleLinePosition);
  PublishMarker();
  if (LayoutOf(*context_).GetRulerFromTick(0)) SetMarkerPosBP(0, kMiddleLinePosition, first, true);
}

void PageWindow::SelectPointerTool() { context_->SelectTool(view::kPointerToolId); }

void PageWindow::PublishCursorLocation() {
  notifier_->Notify(view::kCursorLocation, state_.mousePos);
}

// --- Play tracker

void PageWindow::DrawTrackerShape(const geom::Rect<int>& line) {
  // A line starting at (0, 0) stands for no line and is not drawn.
  if (line.left == 0 && line.top == 0) return;
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) return;
  graphics::win::DrawXorMarkerLine(*client.GetDC(), line, context_->GetHighlightColour());
}

void PageWindow::HidePlayTracker() {
  // The remembered end of play is dropped even when the tracker is not shown or is being held
  // back.
  playEnd_.Forget();
  if (state_.trackerSuppress > 0 || !state_.tracker.shown) return;
  if (state_.tracker.valid) DrawTrackerShape(state_.tracker.line);
  state_.tracker.shown = false;
  state_.tracker.valid = false;
}

void PageWindow::SetPlayTrackerLine(const geom::Rect<int>& line) {
  if (state_.trackerSuppress > 0) return;
  if (!TrackerMoveIsDrawn(state_.tracker, line, state_.minTrackerInterval)) return;
  // The old line is erased before the new one is stored, as the XOR needs exactly the line that
  // was drawn. After a change of mapping the line is not valid and there is nothing to erase.
  if (state_.tracker.valid && state_.tracker.shown) DrawTrackerShape(state_.tracker.line);
  state_.tracker.line = line;
  state_.tracker.valid = true;
  DrawTrackerShape(line);
  state_.tracker.shown = true;
}

void PageWindow::SetPlayTrackerPosBP(Tick tick) {
  const auto song = context_->GetSong();
  if (!song) return;
  if (!playEnd_.Shows(song, tick)) return;
  TurnToPageOf(tick);
  const Tick at = std::max<Tick>(tick, 0);
  const auto markerStave = TrackerMarkerStave(*song, state_.markerPos.stave.lock());
  if (!TrackerHasStave(*song, markerStave)) return;
  const geom::Size<int> paper = context_->GetPageSize().GetPaperSize();
  // Filled by the placement below, which hands back just the point to follow. If a scroll makes it
  // run again, the line of the last run is the one drawn.
  geom::Rect<int> line;
  const bool placed = FollowPlacement(at, [&]() -> std::optional<geom::Point<int>> {
    const auto tracker = PlaceTracker(LayoutOf(*context_), at, markerStave, state_.markerPos.pitch,
                                      paper, context_->GetLineGap());
    if (!tracker) return std::nullopt;
    line = tracker->line;
    return tracker->follow;
  });
  if (!placed) return;
  SetPlayTrackerLine(line);
  // Kept up to date even when SetPlayTrackerLine skips the drawing because the move is too small
  // or the tracker is held back.
  state_.trackerPos = state_.trackerPos.WithTick(at);
}

// --- Mouse input

void PageWindow::RunToolAction(ToolGesture gesture, const std::function<void()>& action) {
  const auto tool = CurrentToolOf(*context_);
  (void)run_(ToolActionName(tool.get(), gesture), [this, &action] {
    try {
      action();
    } catch (...) {
      ReleaseCapture();
      throw;
    }
  });
}

void PageWindow::RouteToTool(const wxMouseEvent& event, ToolCall call, unsigned long long keys) {
  const auto tool = CurrentToolOf(*context_);
  const graphics::win::ClientDeviceContext client(this);
  gdi::DeviceContext* dc = client.GetDC();
  if (dc == nullptr) return;
  // The tool gets the point in page units. It is held in a local for the whole call, as the
  // gesture itself may select another tool.
  if (tool) ((*tool).*call)(*dc, dc->DPtoLP({event.GetX(), event.GetY()}), keys);
}

void PageWindow::OnLeftDown(wxMouseEvent& event) {
  // A click brings the keyboard to the page, for example from the status line's text field.
  SetFocus();
  RunToolAction(ToolGesture::Press,
                [&] { RouteToTool(event, &IMusicTool::LButtonDown, KeysOf(event)); });
}

// The released button no longer counts as held.
void PageWindow::OnLeftUp(wxMouseEvent& event) {
  RunToolAction(ToolGesture::Release, [&] {
    RouteToTool(event, &IMusicTool::LButtonUp, KeysOf(event) & ~kMkLeftButton);
  });
}

void PageWindow::OnLeftDClick(wxMouseEvent& event) {
  RunToolAction(ToolGesture::DoubleClick, [&] {
    PublishCursorLocation();
    RouteToTool(event, &IMusicTool::LButtonDblClk, KeysOf(event));
  });
}

void PageWindow::OnRightDown(wxMouseEvent& event) {
  if (!RightClickReachesTool(context_->GetControlFlags())) return;
  RunToolAction(ToolGesture::RightPress, [&] {
    const graphics::win::ClientDeviceContext client(this);
    gdi::DeviceContext* dc = client.GetDC();
    // Even without a context to draw in, a right click still ends the current tool.
    if (dc == nullptr) return SelectPointerTool();
    // The callback selects the pointer and hands back the tool that is current after that, so the
    // routing can go on with the new tool.
    RouteRightClick(
        CurrentToolOf(*context_),
        [this] {
          SelectPointerTool();
          return CurrentToolOf(*context_);
        },
        *dc, dc->DPtoLP({event.GetX(), event.GetY()}), KeysOf(event));
  });
}

void PageWindow::OnRightDClick(wxMouseEvent& event) {
  RunToolAction(ToolGesture::RightDoubleClick,
                [&] { RouteToTool(event, &IMusicTool::RButtonDblClk, KeysOf(event)); });
}

void PageWindow::OnMouseMove(wxMouseEvent& event) {
  // Moves during a redraw are dropped, as TrackMouse reads the layout that is being drawn or
  // built.
  if (context_->IsRedrawing()) return;
  RunToolAction(ToolGesture::Move, [&] { TrackMouse(event); });
}

void PageWindow::TrackMouse(const wxMouseEvent& event) {
  const auto tool = CurrentToolOf(*context_);
  if (tool) SetCursor(ToolCursorOf(tool->GetCursor()));
  const graphics::win::ClientDeviceContext client(this);
  gdi::DeviceContext* dc = client.GetDC();
  if (dc == nullptr) return;
  const auto point = dc->DPtoLP({event.GetX(), event.GetY()});
  qv::Layout& layout = LayoutOf(*context_);
  // The stave from the previous move is passed in, so the snapping knows where the mouse was. It
  // must be read before TakeSnappedPosition updates mousePos.
  const auto snapped =
      layout.GetAdjustedPosition(graphics::OutputDeviceType::Display, context_->GetLineGap(),
                                 static_cast<Snap>(context_->GetSnap()), MouseMoveMarks(),
                                 state_.mousePos.stave.lock(), point);
  // The ruler is selected and listeners are told just when the snapped position calls for it, not
  // at every pixel of movement.
  if (TakeSnappedPosition(state_.mousePos, snapped.location, layout.HasRulers()).publish) {
    layout.SelectRuler(snapped.location.ruler);
    PublishCursorLocation();
  }
  // The tool gets the mouse's own point, not the snapped one, and gets it on every move.
  if (tool) tool->MouseMove(*dc, point, KeysOf(event));
}

// Off the page the tool's drawing under the mouse would stay on the score; a drag holding the
// mouse keeps it.
void PageWindow::OnMouseLeave(wxMouseEvent& event) {
  event.Skip();
  const auto tool = CurrentToolOf(*context_);
  if (!tool || HasCapture()) return;
  RunToolAction(ToolGesture::Leave, [&] {
    const graphics::win::ClientDeviceContext client(this);
    if (gdi::DeviceContext* dc = client.GetDC()) HideToolCursorOffPage(*tool, *dc);
  });
}

// --- Commands

namespace {

// A command id with the call it makes. The lambdas capture nothing, so they convert to plain
// function pointers and the table can be constexpr.
struct PageCommand {
  int id;
  void (*run)(PageWindow& window);
};

// The size must match the number of entries: an entry too many does not compile, while one too few
// leaves a slot with id 0 and a null function. The first match wins, so an id should appear once.
constexpr std::array<PageCommand, 16> kPageCommands{{
    {cmd::CursorLeft, [](PageWindow& window) { window.MoveMarkerLeft(); }},
    {cmd::CursorRight, [](PageWindow& window) { window.MoveMarkerRight(); }},
    {cmd::CursorUp, [](PageWindow& window) { window.OnUpArrow(); }},
    {cmd::CursorDown, [](PageWindow& window) { window.OnDownArrow(); }},
    {cmd::MarkerLeft, [](PageWindow& window) { window.MoveMarkerLeft(); }},
    {cmd::MarkerRight, [](PageWindow& window) { window.MoveMarkerRight(); }},
    {cmd::ClickAtMarker, [](PageWindow& window) { window.ClickAtMarker(); }},
    {cmd::EscapeKey, [](PageWindow& window) { window.SelectPointerTool(); }},
    {cmd::GotoStart, [](PageWindow& window) { window.ScrollToTop(); }},
    {cmd::GotoEnd, [](PageWindow& window) { window.ScrollToBottom(); }},
    {cmd::Zoom100, [](PageWindow& window) { window.Zoom100(); }},
    {cmd::ZoomPageWidth, [](PageWindow& window) { window.ZoomPageWidth(); }},
    {cmd::ZoomPage, [](PageWindow& window) { window.ZoomPage(); }},
    {cmd::ZoomOut, [](PageWindow& window) { window.ZoomOut(4); }},
    {cmd::PageUp, [](PageWindow& window) { window.PageUp(); }},
    {cmd::PageDown, [](PageWindow& window) { window.PageDown(); }},
}};

}  // namespace

// False means the command is not one of the page's, so the caller can offer it elsewhere.
bool PageWindow::ExecuteCommand(int command) {
  const auto found = std::ranges::find(kPageCommands, command, &PageCommand::id);
  if (found == kPageCommands.end()) return false;
  found->run(*this);
  return true;
}

// --- Subscriptions

void PageWindow::Subscribe() {
  const auto repaint = [this] { Damage(); };
  const auto repaintOnTopic = [this](std::string) { Damage(); };
  connections_.emplace_back(
      notifier_->Subscribe(view::kStavesChanged, INotifier::IdFunction(repaint)));
  connections_.emplace_back(
      notifier_->Subscribe(view::kTracksChanged, INotifier::IdFunction(repaint)));
  connections_.emplace_back(notifier_->Subscribe("Invalidate", false, repaintOnTopic));
  connections_.emplace_back(notifier_->Subscribe("Context.TicksPerDivision", true, repaintOnTopic));
  connections_.emplace_back(notifier_->Subscribe("Context.DivisionFactor", true, repaintOnTopic));
  // The order matters for a new song: the tool is reset first, then the marker is put at the
  // start.
  connections_.emplace_back(notifier_->Subscribe("File.New", true, [this](std::string) {
    SelectPointerTool();
    MarkerToSongStart();
  }));
  // The mouse's place in the song shown before means nothing in another.
  connections_.emplace_back(notifier_->Subscribe("File\\.(Load|New)", false, [this](std::string) {
    const auto song = context_->GetSong();
    if (song && shownSong_.Switched(song)) state_.mousePos = CursorLocation();
  }));
  // The play timer's thread: only the mailbox is touched there.
  connections_.emplace_back(notifier_->Subscribe(
      "Play.Tick", false,
      [mailbox = ticks_](std::string value) { mailbox->Deliver(value, false); }));
  connections_.emplace_back(notifier_->Subscribe(
      "Play.Finish", false,
      [mailbox = ticks_](std::string value) { mailbox->Deliver(value, true); }));
  // The handles are drawn by the paint; showing or hiding them repaints the page.
  connections_.emplace_back(
      notifier_->Subscribe("Context.ShowHandles", true, [this](const std::string& value) {
        handlesShown_ = ShowsHandles(value);
        Damage();
      }));
  connections_.emplace_back(notifier_->Subscribe(
      INotifier::ObjectFunction([this](ActionType action, const IPersistable* object) {
        OnObjectNotification(action, object);
      })));
  connections_.emplace_back(
      notifier_->Subscribe("PageWindow.Scroll", false, [this](const std::string& value) {
        const int change = TrackerHoldChange(value);
        // The tracker is hidden before the count is raised, because HidePlayTracker does nothing
        // once the count is above 0.
        if (change > 0) HidePlayTracker();
        // A count rather than a flag, so overlapping scrolls hold the tracker until the last has
        // finished: two changes of 1 and one of -1 leave 1. The lower limit keeps a surplus finish
        // from letting a later scroll through.
        state_.trackerSuppress = std::max(state_.trackerSuppress + change, 0);
      }));
  connections_.emplace_back(notifier_->Subscribe(
      PropertyType::LineGap, INotifier::PropertyFunction([this](PropertyType property) {
        if (property == PropertyType::LineGap) BuildMusicFonts();
      })));
}

void PageWindow::OnObjectNotification(ActionType action, const IPersistable* object) {
  // This action names no single object, so the whole page is drawn again.
  if (action == ActionType::SelectionCleared) {
    Damage();
    return;
  }
  if ((action != ActionType::Selected && action != ActionType::Deselected) || object == nullptr)
    return;
  // Past the limit the page stays damaged whole until the paint.
  if (handleRedraws_ > kHandleRedrawsBeforeWhole) return;
  // The first 64 changes damage just their own squares. The 65th damages the whole page and leaves
  // the count at 65, so later ones end at the test above until UpdateBackingStore sets it back to
  // 0.
  if (++handleRedraws_ > kHandleRedrawsBeforeWhole) {
    Damage();
    return;
  }
  const auto* list = dynamic_cast<const DisplayList*>(&context_->GetDisplayList());
  if (list == nullptr) return;
  // One object may be drawn by several displayed items, so each match is damaged. Both sides are
  // compared as IPersistable, since pointers to different bases of one object can differ.
  list->ForEach(
      [this](const std::shared_ptr<IDisplayable>& display) {
        UnHighlightHandle(display->GetPosition());
      },
      [object](const std::shared_ptr<IDisplayable>& display) {
        return dynamic_cast<const IPersistable*>(display->GetObject().get()) == object;
      });
}

}  // namespace qv

namespace qv {

// --- The editing tools' requests

void PageWindow::InvalidateOffsetRect(geom::Point<int> offset, const geom::Rect<int>& rect) {
  // The marker is hidden before the area is drawn again; the caller shows it anew if it is still
  // wanted.
  HideMarker();
  InvalidateLogicalRect(
      {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y});
}

void PageWindow::SetCapture() {
  // wx complains about capturing twice or releasing a mouse that is not held, so these two tests
  // let the tools call either method at any time.
  if (!HasCapture()) CaptureMouse();
}

void PageWindow::ReleaseCapture() {
  if (HasCapture()) ReleaseMouse();
}

// wx requires a window that captures the mouse to handle its loss. Nothing needs undoing, because
// the window asks HasCapture and keeps no flag of its own.
void PageWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void PageWindow::SetUserCursor(UserCursorDrawing drawing) {
  // Clearing a preview that is not there costs no repaint. A change needs just Refresh and not
  // Damage, as PaintMarks draws the preview over the store.
  if (!userCursor_ && !drawing) return;
  userCursor_ = std::move(drawing);
  Refresh(false);
}

void PageWindow::ShowPopupMenu(geom::Point<int> at, const std::vector<PopupMenuItem>& items) {
  wxMenu menu;
  for (const auto& item : items) {
    // Command 0 marks a separator. Other ids are mapped to wx ids for the menu and mapped back
    // when one is chosen.
    if (item.command == 0) {
      menu.AppendSeparator();
    } else {
      menu.Append(gui::ToWxId(item.command), wxString::FromUTF8(item.text));
    }
  }
  const graphics::win::ClientDeviceContext client(this);
  if (client.GetDC() == nullptr) {
    QV_LOG_ERROR("converting ptAsOptional: ({}, {})", at.x, at.y);
    return;
  }
  const auto device = client.GetDC()->LPtoDP(at);
  const int chosen = GetPopupMenuSelectionFromUser(menu, wxPoint(device.x, device.y));
  IQVBaseWindow* frame = context_->GetFrameWindow();
  // A menu closed without a choice gives wxID_NONE and posts nothing.
  if (chosen != wxID_NONE && frame != nullptr) frame->PostCommand(gui::FromWxId(chosen));
}

}  // namespace qv
