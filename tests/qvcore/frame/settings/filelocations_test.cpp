/*
 * Runs the show-directories and show-statistics commands through the router and reads the lines
 * they hand to the list dialogs. The fixture builds a program folder in a temporary directory with
 * a single support file, patch.lst, so the directories list has found, missing and unset files to
 * report. The statistics come from the song of the base fixture, to which the tests add notes. The
 * last test needs no fixture and calls PitchText directly.
 */
#include "qvcore/frame/filelocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/io/fakeplatform.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/model/songeditsfixture.h"
#include "settingsservices.h"
#include "support/fakepagewindow.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kShowDirectories = 518, kShowStatistics = 519;

// The lines from the label up to the next empty line.
Lines Group(const Lines& lines, const std::string& label) {
  const auto start = std::ranges::find(lines, label);
  // An absent label gives an empty result, so a comparison with the expected lines fails instead
  // of reading past the end.
  if (start == lines.end()) return {};
  // The label is the first element of the result and the closing empty line is left out. Without a
  // closing empty line the rest of the list is returned.
  return {start, std::find(start, lines.end(), std::string())};
}

class FileLocationsTest : public SongEditsTest {
 protected:
  FileLocationsTest() {
    // The aliasing constructor with an empty owner gives a pointer that does not own config. The
    // fixture member is therefore not deleted when the context lets go of it.
    context.config = std::shared_ptr<IConfig>(std::shared_ptr<IConfig>(), &config);
    context.pageWindow = &pageWindow;
    context.folderManager = &folders;
    platform.executable = temp.path / "program" / "quavermint";
    platform.localAppData = temp.path / "local";
    platform.music = temp.path / "music";
    fs::create_directories(temp.path / "program" / "support");
    std::ofstream(temp.path / "program" / "support" / "patch.lst") << "Piano\n";
    // Runs once the platform paths are filled in and patch.lst exists; folders itself was built
    // earlier, when the platform was still empty.
    folders.Setup(&config);
    ShowPitchesAsMidi(true);
    commands.Register(router);
  }
  void Run(int id) { ASSERT_TRUE(router.Run(id)); }
  void ShowPitchesAsMidi(bool asMidi) {
    // Replacing flags destroys the former object, and the context holds only a raw pointer, so
    // that pointer has to be set again below each time.
    flags = std::make_unique<ControlFlags>(&context, &config, [](const std::string&) { return 8; });
    flags->doNotSaveConfig = true;
    flags->displayMidiMode = asMidi;
    context.controlFlags = flags.get();
  }

  // The order of the members matters: folders reads temp.path and takes the addresses of platform
  // and user when it is built, and commands takes its services from fakes.
  TempFolder temp;
  FakePlatform platform;
  FakeUser user;
  io::FolderManager folders{&platform, &user, (temp.path / "program" / "quavermint").string()};
  std::unique_ptr<ControlFlags> flags;
  FakePageWindow pageWindow;
  SettingsFakes fakes;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
};

TEST_F(FileLocationsTest, DirectoriesListFoundMissingAndUnsetSupportFiles) {
  Run(kShowDirectories);
  ASSERT_EQ(fakes.dialogs.configurations.size(), 1U);
  const Lines& lines = fakes.dialogs.configurations[0].lines;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Music Folder");
  const fs::path support = folders.GetSupportFilesFolder();
  EXPECT_EQ(Group(lines, "Patch File"), (Lines{"Patch File", (support / "patch.lst").string()}));
  EXPECT_EQ(Group(lines, "GuitarTab File"), (Lines{"GuitarTab File", "<not set>"}))
      << "no tab file, and the user cancelled the question";
  const fs::path userSupport = folders.GetUserSupportFolder();
  EXPECT_EQ(Group(lines, "User Drum File"),
            (Lines{"User Drum File", (userSupport / "drum.lst").string(), "<file not found>"}));
  // Counts over the whole list, so a support file that becomes found, or another that goes
  // missing, shows up here even though its group is not compared above.
  EXPECT_EQ(std::ranges::count(lines, "<file not found>"), 6);
  EXPECT_EQ(lines.back(), "");
}

TEST_F(FileLocationsTest, AFileTheUserPicksButThatIsGoneSaysSo) {
  // The answer names a file that was never created, so the path is listed as picked, with the
  // not-found line after it.
  user.answer = temp.path / "gone.lst";
  Run(kShowDirectories);
  const Lines& lines = fakes.dialogs.configurations[0].lines;
  EXPECT_EQ(Group(lines, "Drum File"),
            (Lines{"Drum File", (temp.path / "gone.lst").string(), "<file not found>"}));
}

TEST_F(FileLocationsTest, StatisticsSpellPitchesAsNamesOrMidiNumbers) {
  // Both notes have the same pitch, so the lowest and the highest are equal and the line repeats
  // it: C4 C4, or 60 60.
  AddRealNote(0, 1, 0, 0, 35);
  AddRealNote(240, 1, 0, 0, 35);
  struct Case {
    bool asMidi;
    const char* line;
  };
  for (const Case& row : {Case{false, "Piano\tC4 C4"}, Case{true, "Piano\t60 60"}}) {
    SCOPED_TRACE(row.line);
    ShowPitchesAsMidi(row.asMidi);
    Run(kShowStatistics);
    const Lines& lines = fakes.dialogs.statistics.back().lines;
    EXPECT_EQ(Group(lines, "Lowest and Highest Pitches"),
              (Lines{"Lowest and Highest Pitches", row.line}))
        << "the Bass track has no notes and no line";
  }
  // Each run turns the wait cursor on and then off again; two runs leave four entries.
  EXPECT_EQ(pageWindow.waitCursors, (std::vector<bool>{true, false, true, false}));
}

TEST_F(FileLocationsTest, StatisticsCountTheSongAndItsLists) {
  AddRealNote(0, 1, 0, 0, 35);
  Run(kShowStatistics);
  const Lines& lines = fakes.dialogs.statistics.back().lines;
  // The sum follows the groups of the list and comes to 42 lines. It is an ASSERT because the
  // fixed indexes below rely on those lines being there.
  ASSERT_EQ(lines.size(), 1U + 31U + 1U + 1U + 1U + 1U + 4U + 1U + 1U);
  EXPECT_EQ(lines[0], "Counts");
  EXPECT_EQ(lines[1], "Stave\t2");
  EXPECT_EQ(lines[2], "Track\t2");
  EXPECT_EQ(lines[3], "Note\t1");
  EXPECT_NE(std::ranges::find(lines, "Selected\t0"), lines.end());
  EXPECT_EQ(lines.back(), fmt::format("Current Id\t{}", CurrentObjectId()));
}

TEST(PitchTextTest, SpellsWithoutKeyAndOctaveFromMiddleC) {
  struct Case {
    int pitch;
    const char* name;
  };
  // The expected names fit an octave of pitch / 12 - 1: 59 gives 4 - 1 = 3 and so B3, 60 gives 5 -
  // 1 = 4 and so C4, and 127 gives 10 - 1 = 9 and so G9.
  for (const Case& row :
       {Case{60, "C4"}, Case{61, "CSharp4"}, Case{59, "B3"}, Case{21, "A0"}, Case{127, "G9"}}) {
    SCOPED_TRACE(row.pitch);
    EXPECT_EQ(FileLocations::PitchText(row.pitch, false), row.name);
    EXPECT_EQ(FileLocations::PitchText(row.pitch, true), std::to_string(row.pitch));
  }
}

}  // namespace
}  // namespace qv::test
