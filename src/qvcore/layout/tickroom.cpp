#include "qvcore/layout/tickroom.h"

#include <algorithm>
#include <cmath>

namespace qv {

void TickRoom::Add(Tick tick, Line line, int left, int right) {
  const auto same = std::ranges::find_if(pending_.rbegin(), pending_.rend(), [&](const Item& item) {
    return item.tick == tick && item.line == line;
  });
  if (same == pending_.rend()) {
    pending_.push_back({tick, line, left, right});
    return;
  }
  same->left = std::min(same->left, left);
  same->right = std::max(same->right, right);
}

double TickRoom::Share(Tick tick) const {
  if (tick_ <= lastTick_) return 1.0;
  return static_cast<double>(tick - lastTick_) / static_cast<double>(tick_ - lastTick_);
}

int TickRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  lastTick_ = lastTick;
  lastX_ = lastX;
  tick_ = tick;
  // Each object's left edge must stand the clearance right of the right edges before it.
  double width = x - lastX;
  std::map<Line, const Item*> previous;
  for (const Item& item : pending_) {
    const double share = Share(item.tick);
    const auto before = previous.find(item.line);
    if (before != previous.end()) {
      const double apart = share - Share(before->second->tick);
      const int needed = before->second->right - item.left + clearance_;
      if (apart > 0) width = std::max(width, needed / apart);
    } else if (const auto right = rightOfLine_.find(item.line); right != rightOfLine_.end()) {
      const int needed = right->second + clearance_ - item.left - lastX;
      if (share > 0) width = std::max(width, needed / share);
    }
    previous[item.line] = &item;
  }
  return std::max(x, lastX + static_cast<int>(std::ceil(width)));
}

void TickRoom::Place(int firstX, int anchorX) {
  for (const Item& item : pending_) {
    const int x = item.tick == tick_
                      ? anchorX
                      : lastX_ + static_cast<int>(std::trunc(Share(item.tick) * (firstX - lastX_)));
    auto [right, added] = rightOfLine_.try_emplace(item.line, x + item.right);
    if (!added) right->second = std::max(right->second, x + item.right);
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
