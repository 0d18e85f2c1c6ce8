// While the song plays, Open, Open Special, a recent file and Merge are refused with a word to
// the user, before any question about saving and before any file dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "paths/testpaths.h"
#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
constexpr int kPlaying = 0;

class OpenWhilePlayingTest : public FileHandlerFixture {};

TEST_F(OpenWhilePlayingTest, EveryWayToOpenIsRefusedBeforeAnythingIsAsked) {
  const fs::path midi = TestDataDir() / "midi" / "midly" / "Clementi.mid";
  config->SetByteString("Files.Recent.File_1", midi.string());
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Open", [&] { handler->CMFileOpen(); }},
      {"Open Special", [&] { handler->CMFileOpenSpecial(); }},
      {"a recent file", [&] { handler->CMOpenRecentFile(1); }},
      {"a dropped file", [&] { handler->OpenDroppedFile({midi}); }},
      {"Merge", [&] { handler->CMMerge(); }},
  };
  MakeNamedSong("Playing");
  Modify();
  context.playerStatus = kPlaying;
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    window.boxes.clear();
    dialogs.questions.clear();
    dialogs.answers = {midi};
    command();
    EXPECT_TRUE(dialogs.questions.empty()) << "a file dialog was shown";
    ASSERT_EQ(window.boxes.size(), 1u) << "asked to save, or said nothing";
    EXPECT_NE(window.boxes[0].text.find("while the song plays"), std::string::npos)
        << window.boxes[0].text;
    EXPECT_EQ(CurrentTrackName(), "Playing");
    EXPECT_TRUE(undoManager.IsModified());
  }
}

}  // namespace
}  // namespace qv::test
