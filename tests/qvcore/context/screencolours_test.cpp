/*
 * Loads screen colours from a Config, where each colour is three numbers under "Colors", and saves
 * them back. Missing or unreadable components fall back to defaults, and what was saved must load
 * as an equal set.
 */
#include "qvcore/records/screencolours.h"

#include <gtest/gtest.h>

#include <string>

#include "notifier/notifier.h"
#include "qvcore/foundation/config.h"

namespace qv {
namespace {

class ScreenColoursTest : public ::testing::Test {
 protected:
  Notifier notifier;
  Config config{&notifier};
};

TEST_F(ScreenColoursTest, MissingKeysGiveTheDefaultColours) {
  records::ScreenColours colours;
  colours.Load(config);
  EXPECT_EQ(colours.page, 0x00FFFFFFu);
  EXPECT_EQ(colours.margin, 0x00FCFCFCu);
  EXPECT_EQ(colours.handle, 0x000000FFu);  // red in the low byte
  EXPECT_EQ(colours.highlight, 0x00FF0000u);
  EXPECT_EQ(colours.rulerDivision, 0u);
  EXPECT_EQ(colours.rulerTriplet, 0x0000FF00u);
  EXPECT_EQ(colours.rulerBar, 0x000000FFu);
  EXPECT_EQ(colours.rulerMarker, 0u);
}

// 300 is 0x12C, whose low byte is 44; -1 has the low byte 255; "dark" is no number, so green keeps
// the default 255 passed in.
TEST_F(ScreenColoursTest, AComponentKeepsItsLowByteAndAnUnreadableOneItsDefault) {
  config.SetInt32("Colors.PageColor.red", 300);
  config.SetString("Colors.PageColor.green", "dark");
  config.SetInt32("Colors.PageColor.blue", -1);
  const ColorRef page = records::ReadColour(config, "PageColor", 255, 255, 255);
  EXPECT_EQ(page & 0xff, 44u);
  EXPECT_EQ((page >> 8) & 0xff, 255u);
  // Unmasked, so this also requires the byte above blue to be zero.
  EXPECT_EQ(page >> 16, 255u);
}

TEST_F(ScreenColoursTest, SavingWritesAllComponentsThatLoadBackTheSame) {
  records::ScreenColours colours;
  colours.Load(config);
  // Three different components, so that a mixed-up order would be noticed.
  colours.highlight = MakeColorRef(1, 2, 3);
  colours.Save(config);
  for (const char* name :
       {"PageColor", "MarginColor", "HandleColor", "HighlightColor", "RulerDivisionColor",
        "RulerTripletColor", "RulerBarColor", "RulerMarkerColor"}) {
    for (const char* component : {"red", "green", "blue"}) {
      const std::string key = std::string("Colors.") + name + "." + component;
      SCOPED_TRACE(key);
      // -1 stands for a missing key, as no saved component can be negative.
      EXPECT_NE(config.GetInt32(key, -1), -1);
    }
  }
  EXPECT_EQ(config.GetInt32("Colors.HighlightColor.blue", 0), 3);
  records::ScreenColours loaded;
  loaded.Load(config);
  EXPECT_EQ(loaded, colours);
}

}  // namespace
}  // namespace qv
