// Saving over failing disks and odd paths: the backup goes through a temporary file as the
// score does, messages name the cause, and temporary files left by interrupted saves go at the
// next save.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>

#include "qvcore/foundation/fileutils.h"
#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Answer = io::IFileHandlerWindow::Answer;

class SavingTest : public FileHandlerFixture {
 protected:
  // The song saved once as a.qvw, the song's file.
  fs::path SavedSong() {
    MakeNamedSong("Saved");
    const fs::path path = File("a.qvw");
    dialogs.answers.push_back(path);
    EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    return path;
  }

  [[nodiscard]] std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(SavingTest, TheBackupOfAReadOnlyFileCanBeReplacedByTheNextSave) {
  const fs::path song = SavedSong();
  fs::permissions(song, fs::perms{0444});
  window.boxes.clear();
  EXPECT_FALSE(handler->Save());
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_NE(window.boxes[0].text.find("is read-only"), std::string::npos) << window.boxes[0].text;

  const fs::path backup = io::FileHandler::BackupPath(song);
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(fs::status(backup).permissions(), fs::perms{0644}) << "the backup stays read-only";
  fs::permissions(song, fs::perms{0644});
  window.boxes.clear();
  EXPECT_TRUE(handler->Save());
  EXPECT_TRUE(window.boxes.empty()) << window.boxes[0].text;
  EXPECT_EQ(Contents(backup), Contents(song));
  EXPECT_EQ(Names(), (std::set<std::string>{"a.qvw", "a.~qvw"}));
}

TEST_F(SavingTest, TemporaryFilesLeftByInterruptedSavesGoAtTheNextSave) {
  const fs::path song = SavedSong();
  const auto plant = [this](const std::string& name, std::chrono::minutes age) {
    WriteText(File(name), "cut short");
    fs::last_write_time(File(name), fs::file_time_type::clock::now() - age);
  };
  plant(".0123-4567-89ab-cdef.qv.qvw", std::chrono::minutes(10));
  plant(".fedc-ba98-7654-3210.qv.~qvw", std::chrono::minutes(10));
  plant(".0000-1111-2222-3333.qv.qvw", std::chrono::minutes(0));  // a save in progress
  plant(".4444-5555-6666-7777.qv.qvw", std::chrono::minutes(10));
  plant(".notours.qvw", std::chrono::minutes(10));
  // A save of another program that still writes holds its lock.
  const int writing = ::open(File(".4444-5555-6666-7777.qv.qvw").c_str(), O_RDONLY);
  ASSERT_GE(writing, 0);
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);

  EXPECT_TRUE(handler->Save());
  ::close(writing);
  EXPECT_EQ(Names(), (std::set<std::string>{"a.qvw", "a.~qvw", ".0000-1111-2222-3333.qv.qvw",
                                            ".4444-5555-6666-7777.qv.qvw", ".notours.qvw"}));
}

// A small file system of its own shows a full disk; making one needs the right to mount.
class FullDiskTest : public SavingTest {
 protected:
  void SetUp() override {
    disk_ = File("disk");
    fs::create_directories(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "no right to mount a small file system here";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount(disk_.c_str());
  }
  // Fills the disk to the last byte.
  void Fill() const {
    std::ofstream filler(disk_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  fs::path disk_;
  bool mounted_ = false;
};

TEST_F(FullDiskTest, AFullDiskKeepsTheFileAndTheOldBackupWholeAndSaysSo) {
  MakeNamedSong("Saved");
  const fs::path song = disk_ / "a.qvw";
  dialogs.answers.push_back(song);
  ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  ASSERT_TRUE(handler->Save());  // makes the backup
  const std::string before = Contents(song);
  const fs::path backup = io::FileHandler::BackupPath(song);
  ASSERT_EQ(Contents(backup), before);
  Fill();

  window.answers = {Answer::Yes};  // save without a backup
  window.boxes.clear();
  EXPECT_FALSE(handler->Save());
  ASSERT_EQ(window.boxes.size(), 2u);
  EXPECT_NE(window.boxes[0].text.find("the disk is full"), std::string::npos)
      << window.boxes[0].text;
  EXPECT_NE(window.boxes[1].text.find("the disk is full"), std::string::npos)
      << window.boxes[1].text;
  EXPECT_EQ(Contents(song), before);
  EXPECT_EQ(Contents(backup), before);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk_))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"a.qvw", "a.~qvw", "filler"}));
}

}  // namespace
}  // namespace qv::test
