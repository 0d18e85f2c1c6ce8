#include "qvcore/layout/tickroom.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "qvcore/foundation/workcounts.h"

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

std::size_t TickRoom::LineHash::operator()(const Line& line) const {
  const auto stave = static_cast<std::uint32_t>(line.first);
  const auto height = static_cast<std::uint32_t>(line.second);
  return std::hash<std::uint64_t>{}((std::uint64_t{stave} << 32) | height);
}

int TickRoom::LineRights::At(int step) const {
  const auto index = static_cast<std::size_t>(step - low);
  return step < low || index >= rights.size() ? kNone : rights[index];
}

void TickRoom::LineRights::Raise(Steps steps, int right) {
  if (rights.empty()) low = steps.low;
  if (steps.low < low) {
    rights.insert(rights.begin(), static_cast<std::size_t>(low - steps.low), kNone);
    low = steps.low;
  }
  const auto high = static_cast<std::size_t>(steps.high - low);
  if (rights.size() < high) rights.resize(high, kNone);
  for (auto index = static_cast<std::size_t>(steps.low - low); index < high; ++index) {
    rights[index] = std::max(rights[index], right);
  }
}

double TickRoom::WidthAfterPlaced(const Item& item, const LineRights& placed, double width) const {
  const double share = Share(item.tick);
  if (share <= 0) return width;
  // The farthest right edge on the item's steps needs the widest step.
  int farthest = LineRights::kNone;
  for (int step = item.steps.low; step < item.steps.high; ++step) {
    farthest = std::max(farthest, placed.At(step));
  }
  if (farthest == LineRights::kNone) return width;
  return std::max(width, (farthest + clearance_ - item.left - lastX_) / share);
}

int TickRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  lastTick_ = lastTick;
  lastX_ = lastX;
  tick_ = tick;
  // Each object's left edge must stand the clearance right of the right edges before it that
  // cover some of its steps. Only objects of one line meet, so each is held against the
  // objects of its own line alone: a tick on many staves costs its objects, not their square.
  OrderByLine();
  double width = x - lastX;
  std::uint64_t compared = 0;
  for (auto lineStart = byLine_.cbegin(); lineStart != byLine_.cend();) {
    const Line line = pending_[*lineStart].line;
    const auto lineEnd = std::find_if(
        lineStart, byLine_.cend(), [&](std::size_t index) { return pending_[index].line != line; });
    const auto placed = rights_.find(line);
    for (auto item = lineStart; item != lineEnd; ++item) {
      width = WidthAfterEarlier(pending_[*item], {lineStart, item}, width);
      compared += static_cast<std::uint64_t>(item - lineStart);
      if (placed != rights_.end()) width = WidthAfterPlaced(pending_[*item], placed->second, width);
    }
    lineStart = lineEnd;
  }
  CountWork(Work::InkPairsCompared, compared);
  return std::max(x, lastX + static_cast<int>(std::ceil(width)));
}

double TickRoom::WidthAfterEarlier(const Item& item, std::span<const std::size_t> before,
                                   double width) const {
  const double share = Share(item.tick);
  for (const std::size_t index : before) {
    const Item& earlier = pending_[index];
    if (earlier.tick >= item.tick || !ShareSteps(earlier.steps, item.steps)) continue;
    const double apart = share - Share(earlier.tick);
    if (apart > 0) width = std::max(width, (earlier.right - item.left + clearance_) / apart);
  }
  return width;
}

void TickRoom::OrderByLine() {
  byLine_.resize(pending_.size());
  std::iota(byLine_.begin(), byLine_.end(), std::size_t{0});
  // In list order within a line: the place breaks ties, sparing a stable sort its buffer.
  std::ranges::sort(byLine_, {}, [this](std::size_t index) {
    return std::pair{pending_[index].line, index};
  });
}

void TickRoom::Place(int firstX, int anchorX) {
  if (byLine_.size() != pending_.size()) OrderByLine();
  // Line by line, so that each line's rights are looked up once; raising them is the same in
  // any order.
  LineRights* rights = nullptr;
  for (auto index = byLine_.cbegin(); index != byLine_.cend(); ++index) {
    const Item& item = pending_[*index];
    if (index == byLine_.cbegin() || item.line != pending_[*std::prev(index)].line) {
      rights = &rights_[item.line];
    }
    const int x = item.tick == tick_
                      ? anchorX
                      : lastX_ + static_cast<int>(std::trunc(Share(item.tick) * (firstX - lastX_)));
    rights->Raise(item.steps, x + item.right);
  }
  pending_.clear();
  byLine_.clear();
}

int TickRoom::ClearOf(int fence, int x) const {
  for (const Item& item : pending_) {
    if (item.tick == tick_) x = std::max(x, fence + clearance_ - item.left);
  }
  return x;
}

}  // namespace qv
