// Session: a program whose support folder and music fonts are missing says so in one message
// that names what is missing and where it was looked for, instead of a box and a file dialog
// for every support file, and still starts.
#include <algorithm>
#include <filesystem>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class MissingSupportSession : public SessionTest {};

namespace fs = std::filesystem;

TEST_F(MissingSupportSession, AMissingSupportFolderIsNamedInOneMessage) {
  const fs::path program = session.Home() / "bin" / "quavermint";
  fs::create_directories(program.parent_path());
  fs::copy_file(ProgramSession::ProgramPath(), program);
  session.UseProgram(program);

  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  const auto& answered = session.Answered();
  const auto mentions = [&](const std::string& text) {
    return std::ranges::count_if(answered, [&](const AnsweredDialog& dialog) {
      return dialog.text.find(text) != std::string::npos;
    });
  };
  EXPECT_EQ(mentions("The program's own files are missing: the support folder"), 1);
  EXPECT_EQ(mentions("the music font \"QVW Symbols\""), 1);
  EXPECT_EQ(mentions("were looked for in " + program.parent_path().string() + ", "), 1)
      << "where they were looked for";
  EXPECT_EQ(mentions("Unable to read support file"), 0);
  EXPECT_EQ(std::ranges::count_if(
                answered,
                [](const AnsweredDialog& dialog) { return dialog.title == "Select Support File"; }),
            0);
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
