// Session: damaged files opened over a song (not MIDI at all, empty, a truncated score) are
// refused with a clear message, and the song that was open stays, shown and unmodified.
#include <filesystem>
#include <regex>
#include <thread>

#include "paths/testpaths.h"
#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The first half of the program's template score.
fs::path TruncatedScore(const fs::path& folder) {
  const std::string bytes =
      ReadFileBytes(qv::test::SourceDir() / "support" / "templates" / "qv.qvw");
  const fs::path path = folder / "truncated.qvw";
  std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  return path;
}

TEST_F(SessionTest, DamagedFilesAreRefusedWithAMessageAndTheOpenSongStays) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const std::string songBytes = ReadFileBytes(song);
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  const Image before = session.Display().Grab(*page);

  const fs::path damaged[] = {
      TestData() / "midi-bad" / "jazz-soft-test-midi-files" / "test-not-a-midi-file.mid",
      TestData() / "midi-bad" / "jazz-soft-test-midi-files" / "test-empty-file.mid",
      TruncatedScore(session.Home()),
  };
  for (const auto& file : damaged) {
    SCOPED_TRACE(file.filename().string());
    session.Step("open " + file.filename().string() + " through Ctrl+O and the file dialog");
    session.Keys("ctrl+o");
    ASSERT_TRUE(session.AnswerFileDialog(file)) << session.Where();

    session.Step("read the message about " + file.filename().string());
    const auto message = session.AnswerDialog("Return");
    ASSERT_TRUE(message) << session.Where();
    EXPECT_NE(message->text.find(file.filename().string()), std::string::npos)
        << "the message does not name the file: " << message->text;

    session.Step("look at the song shown after " + file.filename().string());
    const auto main = session.MainWindow();
    ASSERT_TRUE(main) << session.Where();
    EXPECT_NE(main->title.find("bach_846.mid"), std::string::npos) << main->title;
    bool same = false;
    for (int attempt = 0; attempt < 20 && !same; ++attempt) {
      same = SamePage(session.Display().Grab(*page), before);
      if (!same) std::this_thread::sleep_for(250ms);
    }
    EXPECT_TRUE(same) << "the page shown changed";
    if (!same) {
      const auto folder = session.KeepForReport();
      before.WritePng(folder / "before.png");
      session.Display().Grab(*page).WritePng(folder / (file.filename().string() + ".png"));
    }
  }

  // Unmodified: quitting asks nothing, and the file on disk is as it was.
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(ReadFileBytes(song), songBytes);
}

}  // namespace
}  // namespace qv::test
