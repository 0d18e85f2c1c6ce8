#pragma once
// The ruler strip above the score: the rule marks of the system under the mouse at the same
// x as the page window draws them, beats numbered within the bar, bars numbered in red, and a
// marker line at the mouse's tick, kept as an overlay the paint draws. Window thread only.

#include <wx/window.h>

#include <boost/signals2/connection.hpp>
#include <optional>
#include <vector>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/palettes/rulerlabels.h"

class wxDC;

namespace qv {
class INotifier;
class IQVContext;
class PageWindow;
}  // namespace qv

namespace qv::gui {

class RulerWindow final : public wxWindow {
 public:
  // The page window is borrowed and outlives the strip.
  RulerWindow(wxWindow* parent, PageWindow* page);
  ~RulerWindow() override;

  // Neither is owned; both outlive the window. Subscribes to the current ruler, the zoom and
  // the cursor position.
  void SetContext(IQVContext* context, INotifier* notifier);

  void ShowMarker(const CursorLocation& location);
  // Draws the whole strip as its paint shows it: background, marks, labels and the marker.
  void Paint(wxDC& dc);
  // The marker's x in the strip; empty while none shows.
  [[nodiscard]] std::optional<int> GetMarkerX() const { return markerX_; }
  // Repaints the strip when its marks or labels differ from those last painted.
  void RefreshIfChanged();

 private:
  // The marks and labels the strip shows, the marker apart.
  struct Content {
    std::vector<RulerMarkAt> marks;
    std::vector<RulerLabel> labels;
    bool operator==(const Content&) const = default;
  };
  [[nodiscard]] Content CurrentContent() const;
  void Draw(wxDC& dc, const Content& content);
  // One check after a burst of announcements (a page's build announces each system's ruler).
  void CheckContentLater();
  // The strip's x of page xs, through the page window's mapping; empty without a context.
  [[nodiscard]] std::vector<int> StripXsOfPageXs(const std::vector<int>& pageXs) const;
  void RefreshMarker();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  PageWindow* page_;
  IQVContext* context_ = nullptr;
  std::optional<int> markerX_;
  Content shown_;
  bool checkPending_ = false;
  int previousWidth_ = 0;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv::gui
