#pragma once
// The page window as the editing tools use it, beyond what the model needs of it: the shared
// positions, the insertion marker, the mouse capture, zooming, the popup menu and the user
// cursor. The user cursor is a preview the window paints over the page (above the feedback
// overlay) until it is taken away, so nothing is read back from the screen. Window thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/geometry.h"
#include "qvcore/view/pagewindowstate.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class Stave;

// Draws the preview on a context mapped to the page (page units).
using UserCursorDrawing = std::function<void(gdi::DeviceContext& dc)>;

// One row of a popup menu; an id of 0 is a separator.
struct PopupMenuItem {
  int command = 0;
  std::string text;
  bool operator==(const PopupMenuItem&) const = default;
};

class IToolWindow {
 public:
  virtual ~IToolWindow() = default;

  [[nodiscard]] virtual PageWindowState& GetState() = 0;
  virtual void ShowMarker(geom::Point<int> point) = 0;
  virtual void HideMarker() = 0;
  virtual void MoveMarkerTo(geom::Point<int> point) = 0;
  virtual void SetMarkerAtPoint(geom::Point<int> point, const std::shared_ptr<Stave>& stave) = 0;
  virtual void MoveMarkerLeft() = 0;
  virtual void MoveMarkerRight() = 0;
  // Invalidates a page rectangle moved by the offset.
  virtual void InvalidateOffsetRect(geom::Point<int> offset, const geom::Rect<int>& rect) = 0;
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual void ZoomIn(int amount) = 0;
  // The page rectangle becomes the visible area.
  virtual void ZoomWindow(const geom::Rect<int>& pageRect) = 0;
  // Paints what is pending now.
  virtual void UpdateWindow() = 0;
  // Shows the user cursor (replacing any shown) or, with an empty drawing, removes it.
  virtual void SetUserCursor(UserCursorDrawing drawing) = 0;
  // The menu at a page point; the chosen command goes to the main window.
  virtual void ShowPopupMenu(geom::Point<int> at, const std::vector<PopupMenuItem>& items) = 0;
};

}  // namespace qv
