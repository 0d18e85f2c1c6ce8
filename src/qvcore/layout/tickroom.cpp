#include "qvcore/layout/tickroom.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

bool ShareSteps(TickRoom::Steps a, TickRoom::Steps b) { return a.low < b.high && b.low < a.high; }

}  // namespace

void TickRoom::Add(Tick tick, Line line, Steps steps, int left, int right) {
  if (steps.low >= steps.high) return;
  pending_.push_back({tick, line, steps, left, right});
}

double TickRoom::Share(Tick tick) const {
  if (tick_ <= lastTick_) return 1.0;
  return static_cast<double>(tick - lastTick_) / static_cast<double>(tick_ - lastTick_);
}

double TickRoom::WidthAfterPlaced(const Item& item, double width) const {
  const double share = Share(item.tick);
  if (share <= 0) return width;
  for (int step = item.steps.low; step < item.steps.high; ++step) {
    const auto right = rightOfBand_.find({item.line, step});
    if (right == rightOfBand_.end()) continue;
    width = std::max(width, (right->second + clearance_ - item.left - lastX_) / share);
  }
  return width;
}

int TickRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  lastTick_ = lastTick;
  lastX_ = lastX;
  tick_ = tick;
  // Each object's left edge must stand the clearance right of the right edges before it that
  // cover some of its steps.
  double width = x - lastX;
  for (auto item = pending_.begin(); item != pending_.end(); ++item) {
    const double share = Share(item->tick);
    for (auto before = pending_.begin(); before != item; ++before) {
      if (before->tick >= item->tick || before->line != item->line ||
          !ShareSteps(before->steps, item->steps)) {
        continue;
      }
      const double apart = share - Share(before->tick);
      if (apart > 0) width = std::max(width, (before->right - item->left + clearance_) / apart);
    }
    width = WidthAfterPlaced(*item, width);
  }
  return std::max(x, lastX + static_cast<int>(std::ceil(width)));
}

void TickRoom::Place(int firstX, int anchorX) {
  for (const Item& item : pending_) {
    const int x = item.tick == tick_
                      ? anchorX
                      : lastX_ + static_cast<int>(std::trunc(Share(item.tick) * (firstX - lastX_)));
    for (int step = item.steps.low; step < item.steps.high; ++step) {
      auto [right, added] = rightOfBand_.try_emplace({item.line, step}, x + item.right);
      if (!added) right->second = std::max(right->second, x + item.right);
    }
  }
  pending_.clear();
}

int TickRoom::ClearOf(int fence, int x) const {
  for (const Item& item : pending_) {
    if (item.tick == tick_) x = std::max(x, fence + clearance_ - item.left);
  }
  return x;
}

}  // namespace qv
