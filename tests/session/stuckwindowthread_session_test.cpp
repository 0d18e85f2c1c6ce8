// Session: a termination signal while the window thread is stuck in a system call that does not
// return (a save into a folder that stopped answering) or in a write to a log no one takes. The
// signal used to be handed to the stuck thread and never served (no bound, no copy, nothing told
// at the next start), or served by a last resort that waited for the log itself: the program
// was still running 30 s after the signal. Now it ends within the bound, and an edited song's
// loss is told at the next start.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "session/sessiontest.h"
#include "support/session/framebuttons.h"
#include "support/session/heldchildstart.h"

namespace qv::test {
namespace {

// The program's end after a signal it cannot serve in time: well past every bound it keeps.
constexpr auto kEndLimit = 40s;
constexpr const char* kLostNotice = "The edits made since it was last saved are lost.";

class StuckWindowThreadSession : public SessionTest {
 protected:
  // One note, entered with the Note tool and Space at bar 2: the song is edited.
  void EnterANote(const ScreenRect& page) {
    ClickUntilCurrent(page, ToolButtonCentre(page, kNoteTool), kNoteTool);
    session.Step("Go To (Ctrl+G) bar 2 and Space");
    session.Keys("ctrl+g");
    ASSERT_TRUE(session.AnswerDialogAfterTyping("b2", "Return")) << session.Where();
    session.Keys("space");
    ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
  }
};

// The window thread starts the document viewer (View Help, F1), and that start does not return:
// the viewer is held before it runs, so the thread waits in the system call, and the kernel
// wakes it for no signal.
TEST_F(StuckWindowThreadSession, ASignalWhileTheWindowThreadWaitsInASystemCallIsServed) {
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  ASSERT_NO_FATAL_FAILURE(EnterANote(*page));
  HeldChildStart held(session.Pid());
  if (!held.Watching()) GTEST_SKIP() << "this system lets no process trace another";
  session.Step("View Help (F1): the viewer is held before it runs");
  session.Keys("F1");
  ASSERT_TRUE(held.WaitUntilHeld(30s)) << "the program started no viewer\n" << session.Where();

  session.Step("SIGTERM while the window thread waits for the viewer's start");
  const std::size_t mark = session.LogMark();
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  const auto code = session.WaitForExit(kEndLimit);
  ASSERT_TRUE(code) << "the signal was not served\n" << session.Where();
  EXPECT_EQ(*code, 128 + SIGTERM);
  std::string log = session.Log().substr(mark);
  log.erase(log.find_last_not_of("\r\n") + 1);
  EXPECT_TRUE(std::regex_search(
      log.substr(log.rfind('\n') + 1),
      std::regex(loglines::LogLinePattern(loglines::kEndedWithoutKeeping, {"15"}))))
      << "the log's last line does not say why\n"
      << session.Where();

  session.Step("start again: a box tells the edits are lost");
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  bool told = false;
  for (const auto& box : session.Answered())
    told |= box.text.find(kLostNotice) != std::string::npos;
  if (!told) {
    const auto box = session.AnswerDialog("Return");
    ASSERT_TRUE(box) << session.Where();
    told = box->text.find(kLostNotice) != std::string::npos;
  }
  EXPECT_TRUE(told) << session.Where();
  EXPECT_EQ(QuitByMenu(), 0) << session.Where();
}

// Whether the process's main thread waits in a write to its standard output.
bool WritingStandardOutput(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/syscall");
  long number = -1;
  std::string descriptor;
  file >> number >> descriptor;
  return number == SYS_write && descriptor == "0x1";
}

// The log goes to standard output, a pipe that no one reads: the window thread waits in the
// log's write as the start-up logs the song it reads, holding the log, when the signal comes.
TEST_F(StuckWindowThreadSession, ASignalWhileTheLogTakesNoLineEndsTheProgram) {
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  ASSERT_EQ(QuitByMenu(), 0) << "the first start did not end\n" << session.Where();
  constexpr int kPipeRoom = 4096;
  ASSERT_GE(session.PipeStandardOutput(kPipeRoom), 0);
  session.Step("start again with a MIDI file, logging everything to standard output, unread");
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  session.Start({"--log-output", "console", "--debuglog-level", "trace", song.string()}, "trace");
  ASSERT_TRUE(session.WaitUntil([&] { return WritingStandardOutput(session.Pid()); }, 60s))
      << "the window thread does not wait in the log's write\n"
      << session.Where();

  session.Step("SIGTERM while the log takes no line");
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  const auto code = session.WaitForExit(kEndLimit);
  ASSERT_TRUE(code) << "the program did not end\n" << session.Where();
  EXPECT_EQ(*code, 128 + SIGTERM);
}

}  // namespace
}  // namespace qv::test
