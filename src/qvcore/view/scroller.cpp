/*
 * Keeps the scroll position of both axes in scroll units and turns it into a pixel origin. Every
 * request ends in MoveTo, which clamps the position and reports whether it changed. A new range or
 * client size sends the old position through the same clamp, so it stays valid.
 */
#include "qvcore/view/scroller.h"

#include <algorithm>
#include <cstdint>

namespace qv {

void Scroller::SetUnits(int x, int y) {
  x_.unit = std::max(x, 1);
  y_.unit = std::max(y, 1);
}

void Scroller::SetRange(int x, int y) {
  x_.range = std::max(x, 0);
  y_.range = std::max(y, 0);
  MoveTo(Axis::Horizontal, x_.position);
  MoveTo(Axis::Vertical, y_.position);
}

void Scroller::SetLineSizes(int x, int y) {
  x_.line = x;
  y_.line = y;
}

void Scroller::SetClientSize(geom::Size<int> pixels) {
  // Whole units only: 605 pixels at unit 10 give a page of 60. The unit must be set beforehand, as
  // SetUnits does not recompute the page.
  x_.page = std::max(pixels.width, 0) / x_.unit;
  y_.page = std::max(pixels.height, 0) / y_.unit;
  MoveTo(Axis::Horizontal, x_.position);
  MoveTo(Axis::Vertical, y_.position);
}

int Scroller::MaxPosition(Axis axis) const {
  const AxisState& state = Of(axis);
  // Range 100 and page 30 allow positions up to 70; content shorter than a page allows just 0.
  return std::max(state.range - state.page, 0);
}

bool Scroller::MoveTo(Axis axis, int position) {
  AxisState& state = Of(axis);
  const int clamped = std::clamp(position, 0, MaxPosition(axis));
  if (clamped == state.position) return false;
  state.position = clamped;
  return true;
}

bool Scroller::ScrollTo(int x, int y) {
  // Both moves run before the results are joined, as || would skip the second.
  const bool movedX = MoveTo(Axis::Horizontal, x);
  const bool movedY = MoveTo(Axis::Vertical, y);
  return movedX || movedY;
}

bool Scroller::Perform(Axis axis, Request request, int thumb) {
  const AxisState& state = Of(axis);
  switch (request) {
    case Request::LineUp:
      return MoveTo(axis, state.position - state.line);
    case Request::LineDown:
      return MoveTo(axis, state.position + state.line);
    case Request::PageUp:
      return MoveTo(axis, state.position - std::max(state.page, 1));
    case Request::PageDown:
      return MoveTo(axis, state.position + std::max(state.page, 1));
    case Request::Top:
      return MoveTo(axis, 0);
    case Request::Bottom:
      // Relies on the clamp to stop a page short of the range.
      return MoveTo(axis, state.range);
    case Request::Thumb:
      return MoveTo(axis, thumb);
  }
  return false;
}

bool Scroller::Wheel(Axis axis, int delta, int lines) {
  if (lines < 0) return Perform(axis, delta > 0 ? Request::PageUp : Request::PageDown);
  // Turning away from the start has a negative delta: -120 with 3 lines gives 3 steps forward.
  // Fractions are dropped, so 30 with 3 lines gives 0.
  const auto steps = static_cast<std::int64_t>(-delta) * lines / 120;
  return MoveTo(axis, Of(axis).position + static_cast<int>(steps * Of(axis).line));
}

geom::Point<int> Scroller::Origin() const {
  return {-x_.position * x_.unit, -y_.position * y_.unit};
}

}  // namespace qv
