#pragma once
// The score view: the child window that shows the current page of the song at the context's
// zoom, scrolls over it, and paints it from the display list through the drawing layer.
//
//   auto* view = new qv::PageWindow(workWindow, &context, &rulerConstructor, &dispatcher,
//                                   ActionRunner());
//   context.SetPageWindow(view);
//
// The rules it applies (mapping, zoom, marker and tracker placement, paging) live in
// qvcore/view; this class binds them to the toolkit's events.
//
// The page is drawn into a backing store (a Cairo image of the client area) only where it was
// damaged, and the store is copied to the screen in the paint; the feedback overlay and the
// marks of the view (insertion marker, play tracker, highlighted handles) are drawn over it
// there, so nothing is drawn outside the paint. Window thread only.

#include <wx/region.h>
#include <wx/window.h>

#include <boost/signals2/connection.hpp>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/musicfonts.h"
#include "drawing/pagedrawing.h"
#include "platform/gdi/iclientwindow.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/frame/useractionguard.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/inputrouting.h"
#include "qvcore/view/itoolwindow.h"
#include "qvcore/view/markerarithmetic.h"
#include "qvcore/view/pagefollower.h"
#include "qvcore/view/pagemapping.h"
#include "qvcore/view/pagewindowstate.h"
#include "qvcore/view/scroller.h"
#include "qvcore/view/shownsong.h"
#include "qvcore/view/tickforwarder.h"
#include "qvcore/view/trackersongend.h"

namespace qv {

class INotifier;
class IPersistable;
class IQVContext;
class IRulerConstructor;
class IWindowDispatcher;
class Stave;

class PageWindow final : public wxWindow,
                         public IPageWindow,
                         public IToolWindow,
                         public gdi::IClientWindow {
 public:
  // parent: the window that sizes this one (the work window). The context, the ruler
  // constructor that lays pages out and the dispatcher that brings other threads' notifications
  // to the window thread are borrowed and outlive the window; run is the frame's guard that
  // every mouse action on the page goes through. Subscribes to the context's notifier at once
  // and selects the pointer tool.
  PageWindow(wxWindow* parent, gsl::not_null<IQVContext*> context,
             gsl::not_null<IRulerConstructor*> rulers, gsl::not_null<IWindowDispatcher*> dispatcher,
             UserActionRunner run);
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;
  ~PageWindow() override;

  // IPageWindow
  void Invalidate(bool erase) override;
  void SetWorld(gdi::DeviceContext& dc) override;
  void DoPage(gdi::DeviceContext& dc) override;
  void ShowWaitCursor(bool show) override;
  void BuildMusicFonts() override;
  void DrawHorizontalGuide(gdi::DeviceContext& dc, int y) override;
  void DrawVerticalGuide(gdi::DeviceContext& dc, int x) override;
  void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol, const geom::Point<int>& at) override;
  void InvalidateLogicalRect(const geom::Rect<int>& rect) override;
  void DrawHandle(gdi::DeviceContext& dc, const geom::Point<int>& at) override;
  void HighlightHandle(const geom::Point<int>& at) override;
  void UnHighlightHandle(const geom::Point<int>& at) override;
  void ShowHandles(gdi::DeviceContext& dc) override;
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext& dc, const IFont& font,
                                              const std::string& text) override;

  // gdi::IClientWindow: a context over the client area for mapping, hit tests and feedback.
  [[nodiscard]] gdi::DeviceContext* GetDC() override;
  void ReleaseDC(gdi::DeviceContext* dc) override;
  [[nodiscard]] std::optional<geom::Rect<int>> GetClientRect() const override;

  // Zoom: each invalidates the whole window.
  void Zoom100();
  void ZoomPage();
  void ZoomPageWidth();
  void ZoomOut(int amount);
  void ZoomIn(int amount) override;
  void ZoomWindow(const geom::Rect<int>& pageRect) override;
  // Page scrolls; false when the view was already at that end and nothing moved.
  bool PageDown();
  bool PageUp();
  // Without repainting: the callers repaint.
  void ScrollToTop();
  void ScrollToBottom();

  // The insertion marker (a cross) and the play tracker (a line through the system), both
  // marks drawn over the page in the paint; positions in page units.
  void ShowMarker(geom::Point<int> point) override;
  void HideMarker() override;
  void MoveMarkerTo(geom::Point<int> point) override;
  void SetMarkerAtPoint(geom::Point<int> point, const std::shared_ptr<Stave>& stave) override;
  // Moves the marker to the tick (turning and scrolling to it); nothing without a stave or
  // for a tick at or after the end of the song.
  void SetMarkerPosBP(Tick tick, int pitch, const std::shared_ptr<Stave>& stave, bool usePitch);
  void MoveMarkerLeft() override;
  void MoveMarkerRight() override;
  void OnUpArrow();
  void OnDownArrow();
  // The current tool's left click at the marker.
  void ClickAtMarker();
  void SelectPointerTool();
  // A new or opened song: the marker starts at its first bar, on its first stave.
  void MarkerToSongStart();
  void SetPlayTrackerPosBP(Tick tick);
  void SetPlayTrackerLine(const geom::Rect<int>& line);
  void HidePlayTracker();
  // The main window's forwarded commands (marker keys, paging, zoom); false for another id.
  // Paging commands answer true: the main window calls PageDown and PageUp itself when it
  // needs to know whether the view moved.
  bool ExecuteCommand(int command);
  // The position under the mouse, to the status line.
  void PublishCursorLocation();

  [[nodiscard]] const PageWindowState& GetState() const { return state_; }
  [[nodiscard]] PageWindowState& GetState() override { return state_; }

  // IToolWindow: what the editing tools ask of the window besides the above.
  void InvalidateOffsetRect(geom::Point<int> offset, const geom::Rect<int>& rect) override;
  void SetCapture() override;
  void ReleaseCapture() override;
  void UpdateWindow() override { Update(); }
  void SetUserCursor(UserCursorDrawing drawing) override;
  void ShowPopupMenu(geom::Point<int> at, const std::vector<PopupMenuItem>& items) override;
  [[nodiscard]] bool HasUserCursor() const { return static_cast<bool>(userCursor_); }
  [[nodiscard]] const gdi::XorOverlay& GetOverlay() const { return overlay_; }
  // What a paint draws over the page: the overlay's marks, then the tool's preview.
  void PaintMarks(gdi::Surface& surface);
  [[nodiscard]] const Scroller& GetScroller() const { return scroller_; }
  [[nodiscard]] const MusicFonts& GetMusicFonts() const { return fonts_; }
  // The backing store as last painted (tests look at its pixels); null before the first paint.
  [[nodiscard]] const gdi::Surface* GetBackingStore() const { return store_.get(); }
  // Brings the backing store up to date at once, as the next paint would.
  void UpdateBackingStore();
  // Pixels per inch of the screen.
  [[nodiscard]] int Dpi() const { return dpi_; }

 private:
  void PublishMarker();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnRightDClick(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseLeave(wxMouseEvent& event);
  // The toolkit took the mouse away (another window, a menu): nothing to release any more.
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  // The zoom at the scale, scrolled to the paper's top left; nothing without a scale.
  void ZoomAtTopLeft(std::optional<double> scale);
  // A page of the vertical scroll bar; whether the view moved.
  bool PageVertically(Scroller::Request request);
  void StepMarkerTo(Tick tick);
  // The marker up (negative) or down by half line gaps.
  void MoveMarkerByHalfGaps(int halfGaps);

  // Runs what the mouse started through the guard, named for the current tool and the
  // gesture; a failure lets the mouse go before it is reported.
  void RunToolAction(ToolGesture gesture, const std::function<void()>& action);
  // The mouse over the page: the cursor, the position under the mouse and the tool's move.
  void TrackMouse(const wxMouseEvent& event);

  using ToolCall = bool (IMusicTool::*)(gdi::DeviceContext&, geom::Point<int>, unsigned long long);
  // Maps a client DC and the event's point and hands both, with the keys, to the current
  // tool; nothing without a tool or a context.
  void RouteToTool(const wxMouseEvent& event, ToolCall call, unsigned long long keys);
  void DrawMarkerShape(geom::Point<int> point);
  void DrawTrackerShape(const geom::Rect<int>& line);
  // A guide line between the margins, in the highlight colour.
  void DrawXorGuide(const geom::Rect<int>& line);
  // Paging that follows a point: returns whether the view moved.
  bool Follow(PageFollower& follower, geom::Point<int> point);
  // With the tick's system current, asks place for a point and pages after it until the view
  // stays; false when place gave no point.
  bool FollowPlacement(Tick tick, const PageFollower::Place& place);
  // Lays out and shows the page holding the tick when it is not the current page.
  void TurnToPageOf(Tick tick);
  void MappingChanged();
  void OnObjectNotification(ActionType action, const IPersistable* object);

  [[nodiscard]] ScreenView CurrentView() const;
  // The client area's corners in page units, and a page rectangle's corners in client pixels,
  // through a client context; empty when there is none.
  [[nodiscard]] std::optional<geom::Rect<int>> VisiblePageRect();
  [[nodiscard]] std::optional<geom::Rect<int>> PageRectInClient(const geom::Rect<int>& page);
  // The scroller's units, ranges and line sizes from the page's size on the screen.
  void ConfigureScroller(const graphics::win::ScreenPage& page);
  void SyncScrollBars();
  void ScrollChanged();
  // The whole client area, or a device rectangle, needs drawing again.
  void Damage();
  void Damage(const geom::Rect<int>& device);
  void RenderInto(const geom::Rect<int>& device);
  void PaintBackground(gdi::DeviceContext& dc) const;
  [[nodiscard]] geom::Size<int> ClientSize() const;
  void Subscribe();

  IQVContext* context_;
  INotifier* notifier_;
  IRulerConstructor* rulers_;
  MusicFonts fonts_;
  Scroller scroller_;
  gdi::XorOverlay overlay_;
  std::unique_ptr<gdi::Surface> store_;
  wxRegion damaged_;
  int dpi_;
  std::unique_ptr<gdi::Surface> scratch_;
  PageWindowState state_;
  UserCursorDrawing userCursor_;  // the current tool's preview, painted over the page
  TrackerSongEnd playEnd_;        // the song's end while the tracker follows playing
  ShownSong shownSong_;           // the song the mouse's place was last taken in
  // While the preview paints: the guides it draws belong to that paint, not to the overlay.
  gdi::DeviceContext* previewPaint_ = nullptr;
  bool handlesShown_ = true;  // the last "Context.ShowHandles" value was exactly "true"
  // Objects selected or deselected since the last paint, each costing a walk of the page's
  // displays; past a few the page is damaged whole instead (a large clear deselects them all).
  int handleRedraws_ = 0;
  std::shared_ptr<TickForwarder> ticks_;
  UserActionRunner run_;
  std::vector<boost::signals2::scoped_connection> connections_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace qv
