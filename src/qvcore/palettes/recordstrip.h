#pragma once
// The record-range strip under the position bar as numbers: two triangles at the record-from
// and record-to markers, scaled from ticks to the strip's width between its margins; dragging
// one and releasing gives the two marker ticks in order; a typed position moves the marker
// last dragged. A strip no wider than its margins, or a song without extent, maps nothing.
// Window thread only.

#include <optional>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"

namespace qv {

class RecordStrip {
 public:
  struct Marker {
    bool dragging = false;
    int x = 0;
  };
  struct Range {
    Tick from = 0;
    Tick to = 0;
    bool operator==(const Range&) const = default;
  };

  // margin: empty pixels left and right, matching the position bar's arrows.
  explicit RecordStrip(int margin) : margin_(margin) {}

  // Places both markers from the song's record markers (-1 when unset).
  void Refresh(Tick extent, int width, Tick recordFrom, Tick recordTo);
  // Follows a new client width without a new extent.
  void Resize(int width) { width_ = width; }

  // A press within 3 pixels of a marker (the to-marker first) starts dragging it and answers
  // the tick last typed for it; elsewhere nothing happens.
  std::optional<Tick> Press(int x);
  // Moves a dragged marker to x limited to the margins; answers the rectangle of its old
  // triangle (height: the client height) to repaint, or nothing when no marker drags.
  std::optional<geom::Rect<int>> Move(int x, int height);
  // Ends dragging; the record range the two triangles now mark, smaller tick first, or
  // nothing when the strip maps no ticks.
  std::optional<Range> Release();
  // A typed position for the marker last dragged: false when there is none or nothing maps.
  bool TypePosition(Tick tick);

  // The tick under the marker being dragged; nothing when none drags or nothing maps.
  [[nodiscard]] std::optional<Tick> DraggedTick() const;

  [[nodiscard]] bool Maps() const { return extent_ > 0 && Span() > 0; }
  [[nodiscard]] const Marker& From() const { return from_; }
  [[nodiscard]] const Marker& To() const { return to_; }
  [[nodiscard]] Tick Extent() const { return extent_; }
  [[nodiscard]] int Margin() const { return margin_; }
  // Whether the from-marker is drawn last (on top).
  [[nodiscard]] bool FromOnTop() const { return from_.dragging; }

 private:
  [[nodiscard]] int Span() const { return width_ - 2 * margin_; }
  [[nodiscard]] int XOfTick(Tick tick) const;
  [[nodiscard]] Tick TickOfX(int x) const;

  int margin_;
  int width_ = 0;
  Tick extent_ = 0;
  double fromTypedTick_ = 0;
  double toTypedTick_ = 0;
  Marker from_;
  Marker to_;
  Marker* active_ = nullptr;
};

}  // namespace qv
