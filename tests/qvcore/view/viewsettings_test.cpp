/*
 * Checks the small readers that gather view settings from the control flags, the configuration and
 * the song. Each falls back on a default when its source is absent, and a value that has been set
 * wins over it.
 */
#include "qvcore/view/viewsettings.h"

#include <gtest/gtest.h>

#include <string>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/songsettings.h"
#include "support/fakecontext.h"

namespace qv::test {
namespace {

class ViewSettings : public ::testing::Test {
 protected:
  void SetUp() override { flags.doNotSaveConfig = true; }
  FakeContext context;
  Config config{nullptr};
  ControlFlags flags{&context, &config, [](const std::string&) { return 8; }};
};

// Without a song the grace size is what the settings of one read from an empty configuration
// hold.
TEST_F(ViewSettings, GraceSizeWithoutASongIsTheSettingsDefault) {
  // Compared with a SongSettings built from the same empty configuration rather than a number, so
  // a changed default cannot make the two disagree unnoticed.
  EXPECT_EQ(MusicFontFacesOf(flags, nullptr).graceSize, SongSettings(config).graceFontSize);
}

TEST_F(ViewSettings, RecordsWinOverTheDefaults) {
  flags.musicFontName = "Own Symbols";
  // The four numbers differ, so a swap of x with y or of unit with line would show.
  flags.ScrollerUnits = {3, 4};
  flags.ScrollerLine = {5, 6};
  flags.ScrollerUseTrackMode = false;
  EXPECT_EQ(ScrollerSettingsOf(flags), (ScrollerSettings{{3, 4}, {5, 6}, false}));
  EXPECT_EQ(MusicFontFacesOf(flags, nullptr).primary, "Own Symbols");
}

TEST_F(ViewSettings, TrackerIntervalFromTheConfigurationOrItsDefault) {
  // The context holds no configuration at this point; a null one and one without the entry both
  // give 60.
  EXPECT_EQ(MinTrackerIntervalOf(context), 60) << "no configuration yet";
  auto loaded = std::make_shared<Config>(nullptr);
  context.config = loaded;
  EXPECT_EQ(MinTrackerIntervalOf(context), 60);
  // Set after the configuration was handed over and read once, so the interval must be looked up
  // anew on each call.
  loaded->SetInt32("Play.MinDisplayTrackerTickInterval", 25);
  EXPECT_EQ(MinTrackerIntervalOf(context), 25);
}

TEST_F(ViewSettings, TheMarkerStepsOnOnlyBelowThePageLimit) {
  flags.maxNumPages = 3;
  EXPECT_TRUE(BelowPageLimit(2, flags));
  // The limit itself is already too far: with 3 pages allowed, 2 passes and 3 does not.
  EXPECT_FALSE(BelowPageLimit(3, flags));
  EXPECT_FALSE(BelowPageLimit(4, flags));
}

}  // namespace
}  // namespace qv::test
