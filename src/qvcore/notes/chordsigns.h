#pragma once
// Where the signs of one chord stand: every sign left of every head of the chord, placed from
// the top note down, each in the first column (right to left) where it touches no sign placed
// before it, so that signs a second or a sixth apart never draw over each other.
//
//   ChordSigns signs({{42, accidental::kSharp, false}, {41, accidental::kSharp, false}}, gap,
//                    firstRight);
//   signs.RightPartX(1);  // one column further left than the sign of step 42

#include <cstddef>
#include <vector>

#include "qvcore/foundation/objectcodes.h"

namespace qv {

class ChordSigns {
 public:
  // One shown sign: the step of its note, what it shows, and whether it is two signs side by
  // side (a double flat, or a double sharp drawn as two sharps).
  struct Sign {
    int step = 0;
    AccidentalCode accidental = accidental::kSharp;
    bool two = false;
  };

  // gap: the line gap the signs are drawn at; firstRight: the x of the right sign part of the
  // column nearest the heads.
  ChordSigns(const std::vector<Sign>& signs, int gap, int firstRight);

  // The x of the right sign part of the sign at index (the order given); the left part of two
  // signs stands a gap further left.
  [[nodiscard]] int RightPartX(std::size_t index) const;
  // 0 for the column nearest the heads.
  [[nodiscard]] int ColumnOf(std::size_t index) const { return columns_[index]; }

 private:
  // The ink above and below the sign's step, in tenths of a line gap.
  struct Reach {
    int above;
    int below;
  };
  [[nodiscard]] static Reach ReachOf(AccidentalCode accidental);
  [[nodiscard]] static bool Touch(const Sign& upper, const Sign& lower);
  // Fills columns_; returns the signs of each column, nearest the heads first.
  std::vector<std::vector<std::size_t>> PlaceColumns(const std::vector<Sign>& signs);

  std::vector<int> columns_;
  std::vector<int> columnRight_;  // x of each column's right sign part
};

}  // namespace qv
