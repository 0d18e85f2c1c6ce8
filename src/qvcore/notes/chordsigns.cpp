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

ChordSigns::ChordSigns(const std::vector<Sign>& signs, int gap, int firstRight)
    : columns_(signs.size(), 0) {
  // Right to left: a column is a sign wide, two signs' width where one of them is double.
  int right = firstRight;
  for (const auto& column : PlaceColumns(signs)) {
    columnRight_.push_back(right);
    const bool two = std::ranges::any_of(column, [&](std::size_t i) { return signs[i].two; });
    right -= two ? 2 * gap : gap;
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

std::vector<std::vector<std::size_t>> ChordSigns::PlaceColumns(const std::vector<Sign>& signs) {
  std::vector<std::size_t> topDown(signs.size());
  std::iota(topDown.begin(), topDown.end(), std::size_t{0});
  std::ranges::stable_sort(topDown, std::greater<>{}, [&](std::size_t i) { return signs[i].step; });
  std::vector<std::vector<std::size_t>> placed;
  for (const std::size_t i : topDown) {
    const auto free = std::ranges::find_if(placed, [&](const std::vector<std::size_t>& column) {
      return std::ranges::none_of(column,
                                  [&](std::size_t above) { return Touch(signs[above], signs[i]); });
    });
    columns_[i] = static_cast<int>(free - placed.begin());
    if (free == placed.end()) {
      placed.push_back({i});
    } else {
      free->push_back(i);
    }
  }
  return placed;
}

int ChordSigns::RightPartX(std::size_t index) const {
  return columnRight_[static_cast<std::size_t>(columns_[index])];
}

}  // namespace qv
