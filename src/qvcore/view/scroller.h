#pragma once
// The page window's scroll state, without a window: per axis the scroll unit (pixels), the
// range, the line size and the page size (scroll units) and the position. The position stays
// within [0, range - page], as a scroll bar whose thumb is one page long keeps it.
// Window thread only.

#include "qvcore/foundation/geometry.h"

namespace qv {

class Scroller {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Request { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb };

  struct AxisState {
    int unit = 0;
    int range = 0;
    int line = 0;
    int page = 0;
    int position = 0;
  };

  // Units below 1 count as 1.
  void SetUnits(int x, int y);
  // Negative ranges count as 0; the position is kept within the new range.
  void SetRange(int x, int y);
  void SetLineSizes(int x, int y);
  // The client area in pixels gives the page sizes in units.
  void SetClientSize(geom::Size<int> pixels);
  void SetTrackMode(bool track) { trackMode_ = track; }
  [[nodiscard]] bool TrackMode() const { return trackMode_; }

  // Each returns whether the position changed.
  bool ScrollTo(int x, int y);
  bool Perform(Axis axis, Request request, int thumb = 0);
  // A wheel turn: delta in 120ths of a notch, lines per notch; a page when lines is negative.
  bool Wheel(Axis axis, int delta, int lines);

  [[nodiscard]] const AxisState& X() const { return x_; }
  [[nodiscard]] const AxisState& Y() const { return y_; }
  // The viewport origin in pixels: minus the position times the unit.
  [[nodiscard]] geom::Point<int> Origin() const;

 private:
  [[nodiscard]] AxisState& Of(Axis axis) { return axis == Axis::Horizontal ? x_ : y_; }
  [[nodiscard]] const AxisState& Of(Axis axis) const { return axis == Axis::Horizontal ? x_ : y_; }
  [[nodiscard]] int MaxPosition(Axis axis) const;
  bool MoveTo(Axis axis, int position);

  AxisState x_{1, 0, 0, 0, 0};
  AxisState y_{1, 0, 0, 0, 0};
  bool trackMode_ = true;
};

}  // namespace qv
