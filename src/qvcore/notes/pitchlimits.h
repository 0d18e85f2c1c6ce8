#pragma once
// The program-wide lowest and highest note pitch (diatonic steps, 35 = middle C) that notes
// built from MIDI events must lie within. The file readers set them from Limits.LowestPitch
// and Limits.HighestPitch each time they load a file; 1 and 180 before any file. Any thread.

#include <cstdint>

namespace qv {

class PitchLimits {
 public:
  static constexpr std::int32_t kInitialLowest = 1;
  static constexpr std::int32_t kInitialHighest = 180;

  static void Set(std::int32_t lowest, std::int32_t highest);
  [[nodiscard]] static std::int32_t Lowest();
  [[nodiscard]] static std::int32_t Highest();
  [[nodiscard]] static bool Contains(std::int32_t pitch);
};

}  // namespace qv
