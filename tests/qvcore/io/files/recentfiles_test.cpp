/*
 * Checks how the recent-files list is built, stored in the settings and shown in the menu. The
 * first tests call static list functions of FileHandler directly. The fixture tests go through the
 * handler instead: an update reads the numbered Files.Recent.File_ keys, puts the new path first,
 * writes the keys back and hands the window its menu entries, so both ends are compared. Backup
 * names and file names that are not UTF-8 are covered as well.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using io::FileHandler;

TEST(RecentFilesTest, PushPutsThePathFirstOnceAndKeepsTheMaximum) {
  struct Case {
    std::size_t maximum;
    FileHandler::RecentList list;
    std::string path;
    FileHandler::RecentList expected;
  };
  // With a maximum of 3, pushing /a onto /b, /c, /d drops /d; a path already listed moves to the
  // front instead of appearing twice. A maximum of 0 still returns the pushed path, so this
  // function alone does not give an empty list.
  const Case cases[] = {
      {5, {}, "/a", {"/a"}},
      {5, {"/b", "/a", "/c"}, "/a", {"/a", "/b", "/c"}},
      {3, {"/b", "/c", "/d"}, "/a", {"/a", "/b", "/c"}},
      {0, {"/b"}, "/a", {"/a"}},
      // Different files on a case-sensitive file system: both stay.
      {5, {"/m/song.qvw"}, "/m/Song.qvw", {"/m/Song.qvw", "/m/song.qvw"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileHandler::PushRecentFile(c.maximum, c.list, c.path), c.expected) << c.path;
}

TEST(RecentFilesTest, ReadingSkipsEmptyEntries) {
  const std::vector<std::string> stored{"/a", "", "/c", ""};
  // The callback gets zero-based indexes, though the stored keys count from 1: an index of 4 would
  // run past the end of this vector.
  EXPECT_EQ(FileHandler::ReadRecentFiles(4, [&](std::size_t i) { return stored[i]; }),
            (FileHandler::RecentList{"/a", "/c"}));
}

class RecentFileKeysTest : public FileHandlerFixture {
 protected:
  // Keys are numbered from 1. A key that was never set and one stored empty both come back as "".
  std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i)
      keys.push_back(config->GetString("Files.Recent.File_" + std::to_string(i), std::string{}));
    return keys;
  }
};

TEST_F(RecentFileKeysTest, SixthFileDropsTheOldestAndGapsCloseUp) {
  config->SetString("Files.Recent.File_1", "/1");
  config->SetString("Files.Recent.File_3", "/3");  // a gap at 2
  config->SetString("Files.Recent.File_7", "/7");  // beyond N: neither read nor cleared
  // With five places the list starts as /1, /3. The pushes of /4, /5 and /6 fill it to /6, /5, /4,
  // /1, /3, and /8 then pushes out /3.
  for (const char* path : {"/4", "/5", "/6", "/8"}) handler->UpdateFileListAndAddToMenu(path);
  EXPECT_EQ(Keys(7), (std::vector<std::string>{"/8", "/6", "/5", "/4", "/1", "", "/7"}));
  ASSERT_EQ(window.recentItems.size(), 5u);
  EXPECT_EQ(window.recentItems.front(), (io::IFileHandlerWindow::MenuItem{120, "/8"}));
  EXPECT_EQ(window.recentItems.back(), (io::IFileHandlerWindow::MenuItem{124, "/1"}));
  // One notice for each of the four updates.
  EXPECT_EQ(Topics("Config.ImportantChange").size(), 4u);

  // A path already in the full list only changes place, so nothing is dropped.
  handler->UpdateFileListAndAddToMenu("/5");
  EXPECT_EQ(Keys(5), (std::vector<std::string>{"/5", "/8", "/6", "/4", "/1"}));
}

TEST_F(RecentFileKeysTest, NamesDifferingOnlyInCaseAreSeparateEntries) {
  handler->UpdateFileListAndAddToMenu("/m/song.qvw");
  handler->UpdateFileListAndAddToMenu("/m/Song.qvw");
  EXPECT_EQ(Keys(3), (std::vector<std::string>{"/m/Song.qvw", "/m/song.qvw", ""}));
}

TEST_F(RecentFileKeysTest, NoRecentFilesStoresAndShowsNothing) {
  context.numFilesToDisplay = 0;
  handler->UpdateFileListAndAddToMenu("/a");
  EXPECT_EQ(Keys(1), std::vector<std::string>{""});
  EXPECT_TRUE(window.recentItems.empty());
}

TEST_F(RecentFileKeysTest, MenuIdsPassEightToTheSecondRange) {
  // The limit has to exceed eight for the list to reach the second range of ids.
  context.numFilesToDisplay = 15;
  for (int i = 0; i < 10; ++i) handler->UpdateFileListAndAddToMenu("/" + std::to_string(i));
  ASSERT_EQ(window.recentItems.size(), 10u);
  // Entries 0 to 7 have ids 120 to 127; entry 8 continues at 32809, so an id is not simply 120
  // plus the index.
  EXPECT_EQ(window.recentItems[7].first, 127);
  EXPECT_EQ(window.recentItems[8].first, 32809);
  EXPECT_EQ(window.recentItems[9].first, 32810);
}

TEST_F(RecentFileKeysTest, AMissingRecentFileIsReportedAndStays) {
  const fs::path gone = File("gone.qvw");
  config->SetString("Files.Recent.File_1", gone.string());
  // The argument counts from 1, like the keys.
  handler->CMOpenRecentFile(1);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text,
            "Unable to open file " + gone.string() + ". File no longer exists");
  EXPECT_EQ(Keys(1), std::vector<std::string>{gone.string()});
}

// The tilde goes after the last dot only, so a.b.mid becomes a.b.~mid; a name without an extension
// gets ".~" appended.
TEST(BackupTest, BackupNameReplacesTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/m/song.qvw", "/m/song.~qvw"}, {"/m/notes", "/m/notes.~"}, {"/m/a.b.mid", "/m/a.b.~mid"}};
  for (const auto& [path, backup] : cases) EXPECT_EQ(FileHandler::BackupPath(path), backup);
}

// A file name is bytes: one that is not UTF-8 comes back from the settings file as it was
// saved, shows as a readable entry, and opens.
TEST_F(RecentFileKeysTest, FileNamesThatAreNotUtf8SurviveARestart) {
  // A lone C9 byte followed by "t" is not valid UTF-8, but is the same letter in Windows-1252 as
  // C3 89 is in UTF-8.
  const fs::path latin1 = File("\xC9tude.qvw");
  const fs::path utf8 = File("\xC3\x89tude.qvw");
  MakeNamedSong("Bytes");
  for (const auto& path : {latin1, utf8}) {
    dialogs.answers.push_back(path);
    ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  }
  config->SaveFile(File("settings.toml"));
  std::ifstream saved(File("settings.toml"));
  config->Load(saved);

  handler->AddFilesToMenu();
  ASSERT_EQ(window.recentItems.size(), 2u);
  EXPECT_EQ(window.recentItems[0].second, utf8.string());
  // The menu shows text: the bytes that are not UTF-8 read as Windows-1252.
  EXPECT_EQ(window.recentItems[1].second, utf8.string());
  // Another song is made current first, so the track name "Bytes" can only come from the file.
  // Both files hold that name; the song's file name tells which one was opened.
  MakeNamedSong("Other");
  handler->CMOpenRecentFile(2);
  EXPECT_EQ(CurrentTrackName(), "Bytes");
  EXPECT_EQ(context.GetSongFileName(), latin1);
}

}  // namespace
}  // namespace qv::test
