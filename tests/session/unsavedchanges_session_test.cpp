// Session: closing with unsaved changes asks whether to save them; Cancel keeps the program
// open with the song, No quits and leaves no file behind.
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The files in the home outside the program's settings folder and the session's logs.
std::set<fs::path> UserFiles(const fs::path& home) {
  std::set<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    const fs::path relative = fs::relative(entry.path(), home);
    // The toolkit's recent-files list is rewritten through temporary copies at its own time.
    const std::string name = relative.filename().string();
    if (*relative.begin() == ".config" || name.starts_with("session.log") ||
        name.starts_with("std") || name.starts_with("recently-used.xbel")) {
      continue;
    }
    if (entry.is_regular_file()) files.insert(relative);
  }
  return files;
}

TEST_F(SessionTest, ClosingWithUnsavedChangesAsksCancelKeepsTheSongNoQuitsAndLeavesNoFile) {
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();

  session.Step("change the song: merge a MIDI file into it through File > Merge");
  session.Menu("f", "m");
  ASSERT_TRUE(
      session.AnswerFileDialog(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid"))
      << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
  const auto before = UserFiles(session.Home());

  session.Step("close: the save question, answered Cancel");
  session.Menu("f", "x");
  const auto question = session.AnswerDialog("Escape");
  ASSERT_TRUE(question) << session.Where();
  EXPECT_NE(question->text.find("Save"), std::string::npos) << question->text;
  ASSERT_TRUE(session.TakesEverythingSent() && session.Running()) << "Cancel closed the program\n"
                                                                  << session.Where();
  EXPECT_TRUE(session.WaitForTitle("edited", 1s)) << "the song is not the changed one";

  session.Step("close again: the save question, answered No");
  session.Menu("f", "x");
  ASSERT_TRUE(session.AnswerDialog("alt+n")) << session.Where();
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(UserFiles(session.Home()), before) << "a file was left behind";
}

}  // namespace
}  // namespace qv::test
