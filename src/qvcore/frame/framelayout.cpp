/*
 * Computes window rectangles by plain arithmetic, without touching a window. LayoutChildren stacks
 * the shown bars from the top, and the work area takes what is left above the status line.
 * SavedPlacement relies on FitToMonitor to clip a stored rectangle and then rejects an empty
 * result.
 */
#include "qvcore/frame/framelayout.h"

#include <algorithm>

namespace qv::frame {

namespace {

int Width(const PixelRect& rect) { return rect.right - rect.left; }
int Height(const PixelRect& rect) { return rect.bottom - rect.top; }

PixelRect AtSize(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// Moves the start of a span of the given size onto [low, high] as little as possible.
int FitSpan(int start, int size, int low, int high) {
  // With high 1000 and size 300 the last start that fits is 700, so a start of 800 becomes 700; a
  // start below low becomes low.
  const int highest = std::max(high - size, 0);
  return highest < start ? highest : std::max(start, low);
}

}  // namespace

ChildRects LayoutChildren(int clientWidth, int clientHeight, const VisibleBars& bars) {
  ChildRects rects;
  int top = 0;
  // A hidden bar takes no height and its rectangle stays unset. With all three shown the tops are
  // 0, 27 and 54 and the work window starts at 81. Each bar reaches one pixel past both sides of
  // the client area.
  const auto placeBar = [&](bool shown, std::optional<PixelRect>& rect) {
    if (!shown) return;
    rect = AtSize(-1, top, clientWidth + 2, kBarHeight);
    top += kBarStep;
  };
  placeBar(bars.toolBar, rects.toolBar);
  placeBar(bars.playerBar, rects.playerBar);
  placeBar(bars.ruler, rects.ruler);
  const int workHeight = clientHeight - top - kStatusHeight;
  rects.work = AtSize(0, top, clientWidth, workHeight);
  // Starts at 0, 0 because it is relative to the work window, not to the frame.
  rects.page = AtSize(0, 0, clientWidth, workHeight);
  rects.status = AtSize(-1, clientHeight - kStatusHeight, clientWidth + 2, kStatusHeight);
  return rects;
}

PixelRect DefaultFrameRect(const PixelRect& desktop) {
  // Divides before multiplying, so the remainder is lost first: a width of 1366 gives 341 * 3 =
  // 1023.
  return {0, 0, desktop.right / 4 * 3, desktop.bottom / 3 * 2};
}

PixelRect FitToMonitor(PixelRect& rect, const PixelRect& monitor, unsigned flags) {
  // A rectangle that only touches an edge is not outside, but clipping leaves it with zero width
  // or height.
  const bool outside = rect.left > monitor.right || rect.right < monitor.left ||
                       rect.top > monitor.bottom || rect.bottom < monitor.top;
  rect = outside ? PixelRect{}
                 : PixelRect{std::max(rect.left, monitor.left), std::max(rect.top, monitor.top),
                             std::min(rect.right, monitor.right),
                             std::min(rect.bottom, monitor.bottom)};
  const int width = Width(rect);
  const int height = Height(rect);
  if ((flags & kFitCentre) != 0) {
    return AtSize(monitor.left + (Width(monitor) - width) / 2,
                  monitor.top + (Height(monitor) - height) / 2, width, height);
  }
  return AtSize(FitSpan(rect.left, width, monitor.left, monitor.right),
                FitSpan(rect.top, height, monitor.top, monitor.bottom), width, height);
}

// saved is a copy, so the clipping in FitToMonitor does not reach the caller's rectangle. The
// second size test catches rectangles that lie off the work area or only touch it.
std::optional<PixelRect> SavedPlacement(PixelRect saved, const PixelRect& workArea) {
  if (Width(saved) <= 0 || Height(saved) <= 0) return std::nullopt;
  const PixelRect fitted = FitToMonitor(saved, workArea, kFitWorkArea);
  if (Width(fitted) <= 0 || Height(fitted) <= 0) return std::nullopt;
  return fitted;
}

}  // namespace qv::frame
