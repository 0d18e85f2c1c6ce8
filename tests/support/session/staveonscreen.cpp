/*
 * Finds a stave and its bar lines in a picture of a page, and finds where two pictures differ.
 * FindFirstStave looks for five even dark rows in the middle column, then tests every column
 * against those rows for a line joining the top one to the bottom one. The two comparing functions
 * need pictures of equal size and report nothing otherwise.
 */
#include "support/session/staveonscreen.h"

#include <algorithm>
#include <cstdlib>

namespace qv::test {

namespace {

constexpr int kInk = 100;  // every channel below: drawn, not paper

// All three channels must be dark, so 0x202020 is ink while pure red, 0xFF0000, is not.
bool IsInk(std::uint32_t p) {
  return ((p >> 16) & 0xFF) < kInk && ((p >> 8) & 0xFF) < kInk && (p & 0xFF) < kInk;
}

bool Differs(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tolerance) {
      return true;
    }
  }
  return false;
}

// The first five dark rows at an even spacing down column x.
std::optional<std::array<int, 5>> FiveLines(const Image& page, int x) {
  std::vector<int> dark;
  for (int y = 0; y < page.height; ++y) {
    // A dark row right below one already kept is skipped: a line covering rows 10 and 11 counts
    // once, as 10.
    if (IsInk(page.At(x, y)) && (dark.empty() || y > dark.back() + 1)) dark.push_back(y);
  }
  for (std::size_t i = 0; i + 4 < dark.size(); ++i) {
    const int gap = dark[i + 1] - dark[i];
    // A solid dark area leaves rows two apart after the skip above, so a gap of 2 is refused. Rows
    // 10, 18, 27, 35, 43 pass, as each later gap is within one pixel of the first, 8.
    bool even = gap > 2;
    for (std::size_t j = i + 1; j < i + 4; ++j)
      even = even && std::abs(dark[j + 1] - dark[j] - gap) <= 1;
    if (even)
      return std::array<int, 5>{dark[i], dark[i + 1], dark[i + 2], dark[i + 3], dark[i + 4]};
  }
  return std::nullopt;
}

// A line drawn down to the bottom line may stop a pixel short of it, as a line's last pixel is
// not drawn.
bool CrossesStave(const Image& page, int x, const std::array<int, 5>& lines) {
  for (int y = lines[0]; y < lines[4]; ++y) {
    if (!IsInk(page.At(x, y))) return false;
  }
  return true;
}

}  // namespace

std::optional<StaveOnScreen> FindFirstStave(const Image& page) {
  if (page.width <= 0) return std::nullopt;
  const auto lines = FiveLines(page, page.width / 2);
  if (!lines) return std::nullopt;
  StaveOnScreen stave;
  stave.lines = *lines;
  // Neighbouring columns of one thick line count once, at their middle.
  int runStart = -1;
  // Runs one column past the edge, where crossing is false, so that a run touching the right edge
  // is closed too. Columns 40 to 42 give (40 + 43 - 1) / 2 = 41.
  for (int x = 0; x <= page.width; ++x) {
    const bool crossing = x < page.width && CrossesStave(page, x, *lines);
    if (crossing && runStart < 0) runStart = x;
    if (!crossing && runStart >= 0) {
      stave.barLines.push_back((runStart + x - 1) / 2);
      runStart = -1;
    }
  }
  return stave;
}

std::optional<ScreenRect> ChangedArea(const Image& before, const Image& after,
                                      int channelTolerance) {
  if (before.width != after.width || before.height != after.height) return std::nullopt;
  // The bounds start inside out; a right still at -1 after the loops means no pixel differed.
  int left = before.width;
  int top = before.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (!Differs(before.At(x, y), after.At(x, y), channelTolerance)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return ScreenRect{left, top, right - left + 1, bottom - top + 1};
}

std::optional<int> ChangedColumnsMiddle(const Image& before, const Image& after, int y, int halfGap,
                                        int channelTolerance) {
  if (before.width != after.width || before.height != after.height) return std::nullopt;
  int left = before.width;
  int right = -1;
  // Rows are cut to the picture: y 2 with a half gap of 4 reads rows 0 to 6.
  for (int row = std::max(y - halfGap, 0); row <= std::min(y + halfGap, before.height - 1); ++row) {
    for (int x = 0; x < before.width; ++x) {
      if (!Differs(before.At(x, row), after.At(x, row), channelTolerance)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (right < 0) return std::nullopt;
  return (left + right) / 2;
}

}  // namespace qv::test
