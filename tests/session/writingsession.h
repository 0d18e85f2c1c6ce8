#pragma once
// What the sessions that write music share: the numbers of the tool bar's tools, as the
// program's tool buttons carry them, the palette a menu has just shown, found by the colour of
// its caption bar, and the exported notes checked against the written ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/palettes/palettebutton.h"
#include "support/session/exportednotes.h"
#include "support/session/screenimage.h"

namespace qv::test {

constexpr int kPointerTool = 1;
constexpr int kNoteTool = 2;
constexpr int kTieTool = 4;
constexpr int kSlurTool = 6;
constexpr int kTupletTool = 8;
constexpr int kBeamTool = 10;
constexpr int kLyricTool = 13;
// RGB(77, 96, 130).
constexpr std::uint32_t kPaletteCaption = 0x4D6082;

// The top of the palette that has come up since `before`, in the grabbed area: its window
// down to the caption bar, found by the bar's colour once the bar is painted in full.
inline std::optional<ScreenRect> ShownPaletteTop(const Image& shown, const Image& before) {
  int left = shown.width;
  int top = shown.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (shown.At(x, y) != kPaletteCaption || before.At(x, y) == kPaletteCaption) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right - left + 1 < kPaletteButtonWidth || bottom - top + 1 != kPaletteCaptionHeight) {
    return std::nullopt;
  }
  const int border = kPaletteBorders / 2;
  return ScreenRect{left - border, top - border, right - left + 1 + kPaletteBorders,
                    kPaletteCaptionHeight + border};
}

// A note as a session writes it, in ticks of 240 to the crotchet.
struct WrittenNote {
  long onset;
  int key;
  long length;
};

// The exported notes, one by one, are the written ones, in the file's ticks; `what` names the
// music written.
inline void ExpectExportedAsWritten(const ExportedNotes& read,
                                    const std::vector<WrittenNote>& written,
                                    const std::string& what) {
  ASSERT_GT(read.ticksPerCrotchet, 0);
  const auto scaled = [&](long ticks) { return ticks * read.ticksPerCrotchet / 240; };
  for (std::size_t i = 0; i < std::max(written.size(), read.notes.size()); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    ASSERT_LT(i, read.notes.size()) << "the export lacks the rest of the " << what;
    ASSERT_LT(i, written.size()) << "the export has more notes than the " << what;
    EXPECT_EQ(read.notes[i].onset, scaled(written[i].onset));
    EXPECT_EQ(read.notes[i].key, written[i].key);
    EXPECT_EQ(read.notes[i].length, scaled(written[i].length));
  }
}

}  // namespace qv::test
