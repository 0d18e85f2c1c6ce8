// The caption says "edited" until the song is written: Save and Save as Template announce a
// save only when a file was written, not when the save dialog was cancelled or the write
// failed.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class SaveCaptionTest : public FileHandlerFixture {};

TEST_F(SaveCaptionTest, OnlyAWrittenSongIsAnnouncedAsSaved) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    std::function<void(io::FileHandler&)> command;
    std::size_t saves;
  };
  const Case cases[] = {
      {"Save of an untitled song, dialog cancelled", [] {},
       [](io::FileHandler& files) { files.CMFileSave(); }, 0},
      {"Save into a missing folder", [&] { dialogs.answers.push_back(File("none/song.qvw")); },
       [](io::FileHandler& files) { files.CMFileSave(); }, 0},
      {"Save as Template, dialog cancelled", [] {},
       [](io::FileHandler& files) { files.CMFileSaveAsTemplate(); }, 0},
      {"Save of an untitled song into a file", [&] { dialogs.answers.push_back(File("song.qvw")); },
       [](io::FileHandler& files) { files.CMFileSave(); }, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    MakeNamedSong("Melody");
    context.songFileName.clear();
    Modify();
    dialogs.answers.clear();
    row.answer();
    notifier.topics.clear();
    row.command(*handler);
    EXPECT_EQ(Topics("File.Save").size(), row.saves);
  }
}

}  // namespace
}  // namespace qv::test
