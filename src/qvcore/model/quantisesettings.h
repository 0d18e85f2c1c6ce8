#pragma once
// The Quantise dialog's request, handed unchanged to every selected note, and the request of
// auto layout's audio and visual quantise.

#include <cstdint>

namespace qv {

struct QuantiseSettings {
  std::int32_t grid = 0;  // ticks; 0 or less leaves positions alone
  bool quantisePositions = false;
  std::int32_t durationMode = 0;  // 0 keep, 1 note-duration table, 2 round to the grid
};

struct SmartQuantiseSettings {
  bool autoResolution = false;       // choose the grid from each note's length
  std::int32_t resolution = 0;       // the grid in ticks when autoResolution is off
  std::int32_t dotsOrTiesIndex = 0;  // visual quantise: 0 prefer dotted notes, 1 tied notes
  std::int32_t staccatoIndex = 0;    // staccato compensation: 0 none, 1 mild, 2 heavy
};

// Where the visual quantise writes a note: from `start` for `length` ticks.
struct WrittenSpan {
  std::int32_t start = 0;
  std::int32_t length = 0;
};

}  // namespace qv
