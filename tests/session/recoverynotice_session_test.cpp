// The copies an earlier run kept are named at the next start, one box at a time. A start that
// ends while a box is up names every copy again at the start after it; once each box has been
// answered no start names them again.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class RecoveryNoticeSession : public SessionTest {
 protected:
  [[nodiscard]] fs::path RecoveryFolder() const {
    return session.Home() / ".config" / "harrowfen" / "QuavermintSolo4.0" / "recovery";
  }

  // Two copies two earlier runs kept, each noted for the next start.
  void KeepTwoCopies() {
    fs::create_directories(RecoveryFolder());
    std::ofstream notes(RecoveryFolder() / "recovered.txt");
    for (const char* name : {"first", "second"}) {
      const fs::path copy = RecoveryFolder() / (std::string(name) + ".qvw");
      std::ofstream(copy) << "a kept song";
      notes << "run " << name << "-1: " << copy.string() << '\n';
    }
  }

  static std::regex Named(const std::string& name) {
    return std::regex("the song was kept in .*" + name + R"(\.qvw)");
  }
};

// The start's other boxes are answered as they come, and so, by a rare turn, may the first
// copy's: then the box up at the signal is the second's, and only it is named again.
TEST_F(RecoveryNoticeSession, ACopyIsNamedAgainUntilItsBoxIsAnswered) {
  KeepTwoCopies();
  session.Start({});
  session.Step("wait for the box that names the first copy");
  ASSERT_TRUE(session.WaitForLogAnswering(Named("first"), 60s)) << session.Where();
  ASSERT_TRUE(session.WaitForDialog()) << session.Where();
  const bool firstAnswered = std::ranges::any_of(session.Answered(), [](const auto& box) {
    return box.text.find("first.qvw") != std::string::npos;
  });
  session.Step("end the program by SIGTERM while a box is up");
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit(120s)) << session.Where();
  ASSERT_TRUE(fs::exists(RecoveryFolder() / "recovered.txt")) << "the notes went unanswered";

  session.Start({});
  session.Step("answer the boxes of the copies not yet answered");
  ASSERT_TRUE(session.WaitForLogAnswering(Named("second"), 60s)) << session.Where();
  EXPECT_EQ(session.WaitForLog(Named("first"), 0s).has_value(), !firstAnswered)
      << "the first copy's box was " << (firstAnswered ? "" : "not ") << "answered";
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  EXPECT_TRUE(session.WaitUntil([&] { return !fs::exists(RecoveryFolder() / "recovered.txt"); }))
      << "the notes stayed once every box was answered\n"
      << session.Where();
  EXPECT_EQ(QuitByMenu(), 0) << session.Where();

  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  ASSERT_TRUE(session.WaitUntilIdle()) << session.Where();
  for (const char* name : {"first", "second"}) {
    EXPECT_FALSE(session.WaitForLog(Named(name), 0s)) << name << " named after its box";
  }
  EXPECT_EQ(QuitByMenu(), 0) << session.Where();
}

}  // namespace
}  // namespace qv::test
