/*
 * Tries FirstRun on a throwaway folder tree: a test writes shipped files under the program folder,
 * lets FirstRun copy them below the music folder, and reads back what arrived. Make builds a
 * FirstRun over both folders with a callback that counts the MIDI choices. Run makes that choice
 * and copies; CreateUserFolders, called by itself, only copies. Tests that need just the copying
 * therefore leave the counter alone.
 */
#include "qvcore/context/firstrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/filesizelimit.h"
#include "support/tempfolder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class FirstRunTest : public ::testing::Test {
 protected:
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream{path, std::ios::binary} << text;
  }
  static std::string Read(const fs::path& path) { return test::ReadFileBytes(path); }
  // The callback holds this fixture, so the FirstRun must not outlive the test.
  FirstRun Make() {
    return FirstRun(program, music, [this] { ++midiChoices; });
  }

  // Members are initialised in the order they are declared, so temp must come before root, and
  // root before the two folders built on it.
  test::TempFolder temp;
  fs::path root = temp.path;
  fs::path program = root / "program";
  fs::path music = root / "Music";
  int midiChoices = 0;
};

TEST_F(FirstRunTest, CopiesWhatTheUserLacksAndKeepsWhatTheUserChanged) {
  Write(program / "examples" / "minuet.qvw", "shipped minuet");
  Write(program / "examples" / "baroque" / "gigue.qvw", "shipped gigue");
  Write(program / "templates" / "qv.qvw", "shipped template");
  FirstRun firstRun = Make();
  firstRun.Run();
  EXPECT_EQ(midiChoices, 1);
  const fs::path examples = music / "Quavermint" / "Examples";
  EXPECT_EQ(Read(examples / "minuet.qvw"), "shipped minuet");
  EXPECT_EQ(Read(examples / "baroque" / "gigue.qvw"), "shipped gigue");
  EXPECT_EQ(Read(music / "Quavermint" / "Templates" / "qv.qvw"), "shipped template");

  Write(examples / "minuet.qvw", "my minuet");
  Write(examples / "mine.qvw", "my own");
  firstRun.CreateUserFolders();
  firstRun.Run();
  // One choice for each Run; the CreateUserFolders call between them adds none.
  EXPECT_EQ(midiChoices, 2);
  EXPECT_EQ(Read(examples / "minuet.qvw"), "my minuet");
  EXPECT_EQ(Read(examples / "mine.qvw"), "my own");
}

TEST_F(FirstRunTest, ACopyCutShortByAFullDiskLeavesNothingAndTheNextStartMakesItWhole) {
  Write(program / "examples" / "minuet.qvw", "the whole shipped minuet");
  const fs::path examples = music / "Quavermint" / "Examples";
  {
    // The limit of 8 is well under the 24 characters of the shipped text, so the copy breaks off
    // partway. It starts after the shipped file is written and ends with the block, so only the
    // first copying meets it.
    const test::FileSizeLimit fullDisk(8);
    Make().CreateUserFolders();
  }
  EXPECT_TRUE(fs::is_empty(examples)) << "no part of a copy, nor a temporary file, stays";
  Make().CreateUserFolders();
  EXPECT_EQ(Read(examples / "minuet.qvw"), "the whole shipped minuet");
}

TEST_F(FirstRunTest, NoShippedFoldersMakeNoUserFolders) {
  Make().CreateUserFolders();
  EXPECT_FALSE(fs::exists(music / "Quavermint"));
}

TEST_F(FirstRunTest, NoMusicFolderCopiesNothingIntoTheWorkingFolder) {
  Write(program / "templates" / "qv.qvw", "shipped template");
  const fs::path working = fs::current_path();
  // With an empty music path, "Quavermint" would be a relative path and land in the working
  // folder, so that folder is moved to where the test can look.
  fs::current_path(root);
  FirstRun(program, fs::path{}, [] {}).CreateUserFolders();
  fs::current_path(working);
  EXPECT_FALSE(fs::exists(root / "Quavermint"));
}

TEST_F(FirstRunTest, AFileThatCannotBeCopiedIsPassedOver) {
  Write(program / "examples" / "open.qvw", "open");
  // The link's target is never made, so there is nothing to read through it.
  fs::create_symlink(root / "gone.qvw", program / "examples" / "dangling.qvw");
  EXPECT_NO_THROW(Make().CreateUserFolders());
  EXPECT_EQ(Read(music / "Quavermint" / "Examples" / "open.qvw"), "open");
  EXPECT_FALSE(fs::exists(music / "Quavermint" / "Examples" / "dangling.qvw"));
}

}  // namespace
}  // namespace qv
