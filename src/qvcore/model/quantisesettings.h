#pragma once
// The Quantise dialog's request, handed unchanged to every selected note.

#include <cstdint>

namespace qv {

struct QuantiseSettings {
  std::int32_t grid = 0;          // ticks; 0 or less leaves positions alone
  bool quantisePositions = false;
  std::int32_t durationMode = 0;  // 0 keep, 1 note-duration table, 2 round to the grid
};

}  // namespace qv
