/*
 * Maps two record markers between ticks and pixels and runs their dragging: Press picks a marker,
 * Move shifts it, Release turns both places into a range. The conversions divide by the extent or
 * the span, so callers test Maps() first.
 */
#include "qvcore/palettes/recordstrip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

constexpr int kGrabDistance = 3;

bool Near(int x, const RecordStrip::Marker& marker) {
  return std::abs(x - marker.x) <= kGrabDistance;
}

}  // namespace

void RecordStrip::Refresh(Tick extent, int width, Tick recordFrom, Tick recordTo) {
  extent_ = extent;
  width_ = width;
  if (!Maps()) {
    from_.x = to_.x = margin_;
    return;
  }
  // With extent 1000, width 220 and margin 10 the span is 200, so tick 500 lands at 500 * 200 /
  // 1000 + 10 = 110.
  from_.x = static_cast<int>(static_cast<double>(recordFrom) * Span() / extent_ + margin_);
  to_.x = static_cast<int>(static_cast<double>(recordTo) * Span() / extent_ + margin_);
}

std::optional<Tick> RecordStrip::Press(int x) {
  Marker* grabbed = Near(x, to_) ? &to_ : Near(x, from_) ? &from_ : nullptr;
  if (grabbed == nullptr) return std::nullopt;
  grabbed->dragging = true;
  return static_cast<Tick>(grabbed == &to_ ? toTypedTick_ : fromTypedTick_);
}

std::optional<geom::Rect<int>> RecordStrip::Move(int x, int height) {
  Marker* dragged = from_.dragging ? &from_ : to_.dragging ? &to_ : nullptr;
  if (dragged == nullptr) return std::nullopt;
  const int third = height / 3;
  // Taken before x changes, since the caller needs the place the triangle leaves.
  const geom::Rect<int> old{dragged->x - third, 0, dragged->x + 1 + third, height - 1};
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow: width 15 and margin 10 would give 5, so 10 is used.
  dragged->x = std::clamp(x, margin_, std::max(margin_, width_ - margin_));
  // Stays set after the drag ends, so that a typed position still finds its marker; a press
  // without a move does not change it.
  active_ = dragged;
  return old;
}

std::optional<RecordStrip::Range> RecordStrip::Release() {
  from_.dragging = to_.dragging = false;
  if (!Maps()) return std::nullopt;
  // The markers may have been dragged past each other, hence the ordering below.
  const Tick first = TickOfX(from_.x);
  const Tick second = TickOfX(to_.x);
  return Range{std::min(first, second), std::max(first, second)};
}

std::optional<Tick> RecordStrip::DraggedTick() const {
  const Marker* dragged = from_.dragging ? &from_ : to_.dragging ? &to_ : nullptr;
  if (dragged == nullptr || !Maps()) return std::nullopt;
  return TickOfX(dragged->x);
}

bool RecordStrip::TypePosition(Tick tick) {
  if (!Maps() || active_ == nullptr) return false;
  (active_ == &to_ ? toTypedTick_ : fromTypedTick_) = tick;
  active_->x = XOfTick(tick);
  return true;
}

// A tick outside the song stays at the strip's end.
int RecordStrip::XOfTick(Tick tick) const {
  const double x = margin_ + static_cast<double>(tick) * Span() / extent_;
  return static_cast<int>(std::lround(std::clamp(x, double(margin_), double(width_ - margin_))));
}

Tick RecordStrip::TickOfX(int x) const {
  // Reverses the mapping: x 110 with margin 10, extent 1000 and span 200 gives tick 500.
  return static_cast<Tick>(std::lround(static_cast<double>(x - margin_) * extent_ / Span()));
}

}  // namespace qv
