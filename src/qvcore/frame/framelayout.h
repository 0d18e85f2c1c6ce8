#pragma once
// Where the main frame puts its children and itself: the bars stacked at the top, the work
// window and the page window below them, the status line at the bottom; the default size
// from the desktop; a saved rectangle fitted onto a monitor. Pixels throughout.

#include <optional>

#include "qvcore/foundation/geometry.h"

namespace qv::frame {

using PixelRect = geom::Rect<int>;

inline constexpr int kBarHeight = 28;
inline constexpr int kBarStep = 27;  // successive bars overlap by one pixel
inline constexpr int kStatusHeight = 24;

// Which of the three bars show, top to bottom.
struct VisibleBars {
  bool toolBar = true;
  bool playerBar = true;
  bool ruler = true;
};

// Rectangles in the frame's client area; a hidden bar has none. The page window's rectangle
// is inside the work window.
struct ChildRects {
  std::optional<PixelRect> toolBar;
  std::optional<PixelRect> playerBar;
  std::optional<PixelRect> ruler;
  PixelRect work;
  PixelRect page;
  PixelRect status;
};

[[nodiscard]] ChildRects LayoutChildren(int clientWidth, int clientHeight, const VisibleBars& bars);

// Three quarters of the desktop's width and two thirds of its height, at the origin.
[[nodiscard]] PixelRect DefaultFrameRect(const PixelRect& desktop);

// Flag bits of FitToMonitor.
inline constexpr unsigned kFitCentre = 1;
inline constexpr unsigned kFitWorkArea = 2;  // the caller passes the work area as the monitor

// Clips rect to the monitor (storing the clipped rectangle back; one outside it becomes
// empty), then places the clipped size on the monitor: centred with kFitCentre, else moved
// in only as far as needed.
PixelRect FitToMonitor(PixelRect& rect, const PixelRect& monitor, unsigned flags);

// The saved placement fitted to the monitor; nothing when the saved rectangle is empty or
// lies off the monitor, so the default placement stays.
[[nodiscard]] std::optional<PixelRect> SavedPlacement(PixelRect saved, const PixelRect& workArea);

}  // namespace qv::frame
