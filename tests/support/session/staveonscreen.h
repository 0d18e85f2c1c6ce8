#pragma once
// What a session reads from the pixels of a page: the first stave's five lines and bar lines,
// the area two pictures differ in, and where a note head appeared on a line.

#include <array>
#include <optional>
#include <vector>

#include "support/session/screenimage.h"

namespace qv::test {

struct StaveOnScreen {
  std::array<int, 5> lines{};  // y of the five lines, top first
  std::vector<int>
      barLines;  // x of each line drawn from the top line to the bottom one, left first
  [[nodiscard]] int Middle() const { return lines[2]; }
  [[nodiscard]] int Gap() const { return (lines[4] - lines[0]) / 4; }
};

// The first stave crossing the picture's middle column, with its bar lines; nothing when no
// five evenly spaced dark rows cross it.
[[nodiscard]] std::optional<StaveOnScreen> FindFirstStave(const Image& page);

// The smallest rectangle holding every pixel that differs (in the pictures' own coordinates);
// nothing when none does or the sizes differ.
[[nodiscard]] std::optional<ScreenRect> ChangedArea(const Image& before, const Image& after,
                                                    int channelTolerance);

// The middle of the columns that changed within half a line gap of row y: where a note head
// put on that line stands.
[[nodiscard]] std::optional<int> ChangedColumnsMiddle(const Image& before, const Image& after,
                                                      int y, int halfGap, int channelTolerance);

}  // namespace qv::test
