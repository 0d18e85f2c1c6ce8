// A score that another program saved after this one read or wrote it is not written over
// without a question: Yes overwrites it, No saves the song under another name, Cancel writes
// nothing. A file nobody else touched is saved without one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Answer = io::IFileHandlerWindow::Answer;

class ChangedOnDiskTest : public FileHandlerFixture {
 protected:
  // The song "Melody" saved as song.qvw, read again by Open or kept as written by Save As.
  fs::path SongFile(bool reopened) {
    MakeNamedSong("Melody");
    const fs::path path = File("song.qvw");
    EXPECT_TRUE(handler->SaveAs(path, FilterList::Type::Default, io::FileHandler::kSaveRevision));
    if (reopened) {
      EXPECT_TRUE(handler->Open(path, FilterList::Type::Default, false, false));
    }
    window.boxes.clear();
    return path;
  }
};

TEST_F(ChangedOnDiskTest, ASaveOverAnotherProgramsSaveAsksAndDoesWhatTheAnswerSays) {
  struct Case {
    const char* name;
    bool reopened;
    Answer answer;
    bool saved;
    bool ownBytesInFile;
  };
  const Case cases[] = {
      {"opened, answered Cancel", true, Answer::Cancel, false, false},
      {"saved before, answered Cancel", false, Answer::Cancel, false, false},
      {"opened, answered Yes", true, Answer::Yes, true, true},
      {"saved before, answered No and saved as other.qvw", false, Answer::No, true, false},
  };
  // The ways another program's save reaches the file; each writes bytes of its own and
  // returns them.
  struct OtherSave {
    const char* name;
    std::function<std::string(const fs::path&)> write;
  };
  const OtherSave otherSaves[] = {
      {"written in place, a byte longer",
       [](const fs::path& path) {
         const std::string bytes = Contents(path) + "B";
         WriteText(path, bytes);
         return bytes;
       }},
      // Only the file's identity tells this one apart.
      {"replaced through a new file of the same size and time",
       [](const fs::path& path) {
         std::string bytes = Contents(path);
         bytes.back() = static_cast<char>(bytes.back() ^ 1);
         const fs::path fresh = path.parent_path() / ".fresh";
         WriteText(fresh, bytes);
         fs::last_write_time(fresh, fs::last_write_time(path));
         fs::rename(fresh, path);
         return bytes;
       }},
  };
  for (const Case& row : cases) {
    for (const OtherSave& other : otherSaves) {
      SCOPED_TRACE(std::string(row.name) + ", " + other.name);
      const fs::path path = SongFile(row.reopened);
      const std::string own = Contents(path);
      const std::string theirs = other.write(path);
      Modify();
      window.answers.push_back(row.answer);
      const fs::path elsewhere = File("other.qvw");
      fs::remove(elsewhere);
      dialogs.answers.push_back(elsewhere);

      EXPECT_EQ(handler->Save(), row.saved);
      ASSERT_EQ(window.boxes.size(), 1U) << "no question before writing over the other save";
      EXPECT_NE(window.boxes[0].text.find(path.string() + " was changed on disk"),
                std::string::npos)
          << window.boxes[0].text;
      EXPECT_EQ(window.boxes[0].buttons, io::IFileHandlerWindow::Buttons::YesNoCancel);
      EXPECT_EQ(Contents(path), row.ownBytesInFile ? own : theirs);
      EXPECT_EQ(fs::exists(elsewhere), row.answer == Answer::No);
      EXPECT_EQ(undoManager.IsModified(), !row.saved);
      dialogs.answers.clear();
      window.answers.clear();
    }
  }
}

TEST_F(ChangedOnDiskTest, AFileChangedOnlyByThisProgramIsSavedWithoutAQuestion) {
  for (const bool reopened : {true, false}) {
    SCOPED_TRACE(reopened ? "opened" : "saved before");
    const fs::path path = SongFile(reopened);
    for (int save = 0; save < 2; ++save) {
      Modify();
      EXPECT_TRUE(handler->Save());
    }
    EXPECT_TRUE(window.boxes.empty()) << window.boxes[0].text;
  }
}

// Once the user has answered Yes the file is this program's again: the next save asks nothing.
TEST_F(ChangedOnDiskTest, AnOverwriteOrATimeChangeAloneIsAskedOnce) {
  const fs::path path = SongFile(true);
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  window.answers.push_back(Answer::Yes);
  EXPECT_TRUE(handler->Save());
  EXPECT_EQ(window.boxes.size(), 1U) << "a newer time alone is not asked about";
  window.boxes.clear();
  Modify();
  EXPECT_TRUE(handler->Save());
  EXPECT_TRUE(window.boxes.empty()) << window.boxes[0].text;
}

}  // namespace
}  // namespace qv::test
