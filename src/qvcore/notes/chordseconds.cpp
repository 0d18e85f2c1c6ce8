#include "qvcore/notes/chordseconds.h"

#include <algorithm>

namespace qv {

ChordSeconds::ChordSeconds(std::vector<int> steps) {
  std::ranges::sort(steps);
  const auto [last, end] = std::ranges::unique(steps);
  steps.erase(last, end);
  bool belowFlipped = true;  // nothing below the lowest head
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const bool flipped = i > 0 && steps[i] == steps[i - 1] + 1 && !belowFlipped;
    if (flipped) flipped_.push_back(steps[i]);
    belowFlipped = flipped;
  }
}

bool ChordSeconds::IsFlipped(int step) const { return std::ranges::binary_search(flipped_, step); }

}  // namespace qv
