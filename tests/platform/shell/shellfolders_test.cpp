/*
 * Checks how the music and documents folders are found from the desktop's user-dirs.dirs file. The
 * fixture points HOME at a fresh temporary folder and clears the variables that could lead the
 * lookup elsewhere, then restores the environment afterwards. Each test writes the file and
 * compares the folder returned with a path under that home.
 */
#include "platform/shell/shellfolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvcore/foundation/fileutils.h"

namespace qv::platform {
namespace {

namespace fs = std::filesystem;

// A home of its own with ~/.config/user-dirs.dirs as the desktop writes it.
class MusicFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / FileUtils::RandomTempName();
    fs::create_directories(home_ / ".config");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_MUSIC_DIR", "XDG_DOCUMENTS_DIR"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so that
      // TearDown can unset it again. Saving has to come before the changes below.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_MUSIC_DIR");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // Removes the home with everything the test wrote in it.
    fs::remove_all(home_);
  }

  fs::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(MusicFolderTest, UserDirsEntryGivesTheFolderNoEntryMeansMusicAndAHomeEntryMeansNone) {
  struct Case {
    std::string userDirs;
    std::string expected;  // relative to the home folder; "-" for no music folder
  };
  // An entry naming the home folder itself, with or without the final slash, means there is no
  // such folder and gives an empty path. A missing entry falls back to Music under the home.
  const Case cases[] = {
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "Music"},
      {"# written by the "
       "desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\n",
       "Tunes"},
      {"XDG_MUSIC_DIR=\"$HOME/\"\n", "-"},
      {"XDG_MUSIC_DIR=\"$HOME\"\n", "-"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "Music"},
      {"", "Music"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userDirs);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // lookup reads it. Truncating removes the previous case's entry.
    std::ofstream{home_ / ".config" / "user-dirs.dirs", std::ios::trunc} << c.userDirs;
    const fs::path expected = c.expected == "-" ? fs::path{} : home_ / c.expected;
    EXPECT_EQ(ShellFolders::MusicFolder(), expected);
  }
}

// The picture export's default folder is found the same way, under its own key.
TEST_F(MusicFolderTest, TheDocumentsFolderReadsItsOwnEntry) {
  // The music entry comes first, so a lookup that ignored the key would return Tunes.
  std::ofstream{home_ / ".config" / "user-dirs.dirs"}
      << "XDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(ShellFolders::DocumentsFolder(), home_ / "Papers");
  // With the entry gone, the second call must give the default, so the result of the first may not
  // be remembered.
  std::ofstream{home_ / ".config" / "user-dirs.dirs", std::ios::trunc} << "";
  EXPECT_EQ(ShellFolders::DocumentsFolder(), home_ / "Documents");
}

}  // namespace
}  // namespace qv::platform
