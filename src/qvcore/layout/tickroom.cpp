#include "qvcore/layout/tickroom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "qvcore/foundation/workcounts.h"

namespace qv {
namespace {

bool ShareSteps(TickRoom::Steps a, TickRoom::Steps b) { return a.low < b.high && b.low < a.high; }

}  // namespace

void TickRoom::Add(Tick tick, Line line, Steps steps, int left, int right) {
  if (steps.low >= steps.high) return;
  if (lastLine_ != line) {
    ++linesLookedUp_;
    lastLineRoom_ = &lines_[line];
    lastLine_ = line;
  }
  if (lastLineRoom_->pending.empty()) pendingLines_.push_back(lastLineRoom_);
  lastLineRoom_->pending.push_back({tick, steps, left, right});
}

double TickRoom::Share(Tick tick) const {
  // The step's own tick takes all of it: most objects stand there.
  if (tick_ <= lastTick_ || tick == tick_) return 1.0;
  return static_cast<double>(tick - lastTick_) / static_cast<double>(tick_ - lastTick_);
}

std::size_t TickRoom::LineHash::operator()(const Line& line) const {
  const auto stave = static_cast<std::uint32_t>(line.first);
  const auto height = static_cast<std::uint32_t>(line.second);
  return std::hash<std::uint64_t>{}((std::uint64_t{stave} << 32) | height);
}

int TickRoom::LineRoom::Farthest(Steps steps) const {
  const int from = std::max(steps.low, low);
  const int to = std::min(steps.high, low + static_cast<int>(rights.size()));
  if (from >= to) return kNone;
  return *std::max_element(rights.begin() + (from - low), rights.begin() + (to - low));
}

void TickRoom::LineRoom::Raise(Steps steps, int right) {
  // Room below the first object's steps, so that the objects after it seldom move the bands.
  constexpr int kStepsBelow = 8;
  if (rights.empty()) low = steps.low - kStepsBelow;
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

double TickRoom::WidthAfterPlaced(const Item& item, const LineRoom& line, double width) const {
  const double share = Share(item.tick);
  if (share <= 0) return width;
  // The farthest right edge on the item's steps needs the widest step.
  const int farthest = line.Farthest(item.steps);
  if (farthest == LineRoom::kNone) return width;
  return std::max(width, (farthest + clearance_ - item.left - lastX_) / share);
}

int TickRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  lastTick_ = lastTick;
  lastX_ = lastX;
  tick_ = tick;
  if (pendingLines_.empty()) return x;
  // Each object's left edge must stand the clearance right of the right edges before it that
  // cover some of its steps. Only objects of one line meet, so each is held against the
  // objects of its own line alone: a tick on many staves costs its objects, not their square.
  double width = x - lastX;
  std::uint64_t compared = 0;
  for (const LineRoom* line : pendingLines_) {
    const std::span<const Item> items(line->pending);
    for (std::size_t index = 0; index < items.size(); ++index) {
      width = WidthAfterEarlier(items[index], items.first(index), width);
      compared += index;
      width = WidthAfterPlaced(items[index], *line, width);
    }
  }
  CountWork(Work::InkPairsCompared, compared);
  CountWork(Work::LinesLookedUp, std::exchange(linesLookedUp_, 0));
  return std::max(x, lastX + static_cast<int>(std::ceil(width)));
}

double TickRoom::WidthAfterEarlier(const Item& item, std::span<const Item> before,
                                   double width) const {
  const double share = Share(item.tick);
  for (const Item& earlier : before) {
    if (earlier.tick >= item.tick || !ShareSteps(earlier.steps, item.steps)) continue;
    const double apart = share - Share(earlier.tick);
    if (apart > 0) width = std::max(width, (earlier.right - item.left + clearance_) / apart);
  }
  return width;
}

void TickRoom::Place(int firstX, int anchorX) {
  for (LineRoom* line : pendingLines_) {
    for (const Item& item : line->pending) {
      const int x =
          item.tick == tick_
              ? anchorX
              : lastX_ + static_cast<int>(std::trunc(Share(item.tick) * (firstX - lastX_)));
      line->Raise(item.steps, x + item.right);
    }
    line->pending.clear();
  }
  pendingLines_.clear();
}

int TickRoom::ClearOf(int fence, int x) const {
  for (const LineRoom* line : pendingLines_) {
    for (const Item& item : line->pending) {
      if (item.tick == tick_) x = std::max(x, fence + clearance_ - item.left);
    }
  }
  return x;
}

}  // namespace qv
