// The four music fonts the page window builds for a line gap and a grace size.
#include <gtest/gtest.h>

#include <string>

#include "drawing/musicfonts.h"
#include "drawing/pagedrawing.h"

namespace qv::graphics::win {
namespace {

TEST(MusicFontSlots, HeightsAreLineGapTimesMinus529TimesScaleHalvesAwayFromZero) {
  MusicFonts fonts;
  BuildMusicFonts(fonts, "QVW Symbols", "QV3 Symbols2", 100, 50);
  struct Row {
    const char* name;
    const gdi::GdiHandle& slot;
    int height;
    const char* face;
  };
  const Row rows[] = {
      {"primary", fonts.Primary(), -529, "QVW Symbols"},
      {"secondary", fonts.Secondary(), -529, "QV3 Symbols2"},
      {"grace at half size", fonts.Scaled(), -265, "QVW Symbols"},
      {"tenth", fonts.Tenth(), -53, "QVW Symbols"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const LogFont* font = row.slot.AsFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->height, row.height);
    EXPECT_EQ(font->FaceName(), row.face);
  }
}

}  // namespace
}  // namespace qv::graphics::win
