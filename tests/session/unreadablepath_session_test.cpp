// Session: paths that lead to no readable file (a loop of symbolic links, a named pipe) are
// refused at once with a message naming the path and the reason, from the command line and
// through File > Open; the program starts, stays responsive and ends normally.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class UnreadablePathSession : public SessionTest {};

namespace fs = std::filesystem;

// A link that leads to itself through a second one.
fs::path LinkLoop(const fs::path& folder) {
  fs::create_symlink("second.qvw", folder / "first.qvw");
  fs::create_symlink("first.qvw", folder / "second.qvw");
  return folder / "first.qvw";
}

fs::path Pipe(const fs::path& folder) {
  const fs::path path = folder / "pipe.qvw";
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}

bool WasAnswered(const ProgramSession& session, const std::string& part1,
                 const std::string& part2) {
  return std::ranges::any_of(session.Answered(), [&](const AnsweredDialog& dialog) {
    return dialog.text.find(part1) != std::string::npos &&
           dialog.text.find(part2) != std::string::npos;
  });
}

TEST_F(UnreadablePathSession, ALinkLoopOrAPipeOnTheCommandLineIsRefusedAndTheProgramStarts) {
  struct Case {
    const char* name;
    fs::path (*make)(const fs::path&);
    const char* reason;
  };
  const Case cases[] = {{"link loop", LinkLoop, "Too many levels of symbolic links"},
                        {"pipe", Pipe, "it is not a regular file"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path path = row.make(session.Home());
    ASSERT_TRUE(StartUntilPainted({path.string()})) << session.Where();
    EXPECT_TRUE(WasAnswered(session, "Unable to open file " + path.string(), row.reason))
        << session.Where();
    const auto code = QuitByMenu();
    ASSERT_TRUE(code) << session.Where();
    EXPECT_EQ(*code, 0);
  }
}

TEST_F(UnreadablePathSession, APipeChosenInFileOpenIsRefusedAndTheSongStays) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();
  const fs::path pipe = Pipe(session.Home());

  session.Step("open the pipe through Ctrl+O and the file dialog");
  session.Keys("ctrl+o");
  ASSERT_TRUE(session.AnswerFileDialog(pipe)) << session.Where();
  session.Step("read the message about the pipe");
  const auto message = session.AnswerDialog("Return");
  ASSERT_TRUE(message) << session.Where();
  EXPECT_NE(
      message->text.find("Unable to open file " + pipe.string() +
                         ". It is not a music file this program reads: it is not a regular file"),
      std::string::npos)
      << message->text;
  const auto main = session.MainWindow();
  ASSERT_TRUE(main) << session.Where();
  EXPECT_NE(main->title.find("bach_846.mid"), std::string::npos) << main->title;
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
