#include "qvcore/notes/chordsigns.h"

#include <algorithm>
#include <numeric>

namespace qv {
namespace {

// Signs of one column keep this much apart, in tenths of a line gap.
constexpr int kColumnClearance = 2;
// A step is half a line gap.
constexpr int kTenthsPerStep = 5;

}  // namespace

ChordSigns::ChordSigns(std::vector<Sign> signs, int gap, int firstRight)
    : signs_(std::move(signs)), gap_(gap), columns_(signs_.size(), 0) {
  PlaceColumns();
  // Right to left: a column is a sign wide, two signs' width where one of them is double.
  int right = firstRight;
  for (std::size_t column = 0; column < columnRight_.size(); ++column) {
    columnRight_[column] = right;
    bool two = false;
    for (std::size_t i = 0; i < signs_.size(); ++i) {
      if (columns_[i] == static_cast<int>(column) && signs_[i].two) two = true;
    }
    right -= two ? 2 * gap_ : gap_;
  }
}

ChordSigns::Reach ChordSigns::ReachOf(AccidentalCode accidental) {
  switch (accidental) {  // the glyphs' ink about the step's line or space
    case accidental::kFlat:
    case accidental::kDoubleFlat:
      return {17, 6};
    case accidental::kNatural:
      return {16, 16};
    case accidental::kDoubleSharp:
      return {5, 5};
    default:
      return {14, 14};
  }
}

bool ChordSigns::Touch(const Sign& upper, const Sign& lower) {
  const int apart = (upper.step - lower.step) * kTenthsPerStep;
  return apart <
         ReachOf(upper.accidental).below + ReachOf(lower.accidental).above + kColumnClearance;
}

void ChordSigns::PlaceColumns() {
  std::vector<std::size_t> topDown(signs_.size());
  std::iota(topDown.begin(), topDown.end(), std::size_t{0});
  std::ranges::stable_sort(topDown, std::greater<>{},
                           [this](std::size_t i) { return signs_[i].step; });
  std::vector<std::vector<std::size_t>> placed;
  for (const std::size_t i : topDown) {
    const auto free = std::ranges::find_if(placed, [&](const std::vector<std::size_t>& column) {
      return std::ranges::none_of(
          column, [&](std::size_t above) { return Touch(signs_[above], signs_[i]); });
    });
    columns_[i] = static_cast<int>(free - placed.begin());
    if (free == placed.end()) {
      placed.push_back({i});
    } else {
      free->push_back(i);
    }
  }
  columnRight_.assign(placed.size(), 0);
}

int ChordSigns::RightPartX(std::size_t index) const {
  return columnRight_[static_cast<std::size_t>(columns_[index])];
}

}  // namespace qv
