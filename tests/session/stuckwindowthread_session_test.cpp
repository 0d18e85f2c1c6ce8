// Session: a termination signal while the window thread is stuck where the kernel does not let it
// run (a save into a folder that stopped answering) or in a write to a log no one takes. The
// signal used to be handed to the stuck thread and never served (no bound, no reason logged), or
// served by a last resort that waited for the log itself: the program was still running 30 s
// after the signal. Now it ends within the bound.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "session/sessiontest.h"
#include "support/session/unansweringfolder.h"

namespace qv::test {
namespace {

class StuckWindowThreadSession : public SessionTest {};

// Whether the thread waits in the kernel where no signal it may take wakes it ("D"), on a
// request to a user-space file system: not merely a moment of reading from a disk (the program's
// own start, paging in its libraries, has those before main can take a signal).
bool WaitsOnAFolderThatDoesNotAnswer(pid_t process, pid_t thread) {
  const std::string task = "/proc/" + std::to_string(process) + "/task/" + std::to_string(thread);
  std::ifstream stat(task + "/stat");
  const std::string text{std::istreambuf_iterator<char>(stat), {}};
  const auto name = text.rfind(')');  // the name may hold spaces
  if (name == std::string::npos || name + 2 >= text.size() || text[name + 2] != 'D') return false;
  std::ifstream channel(task + "/wchan");
  const std::string waitsIn{std::istreambuf_iterator<char>(channel), {}};
  return waitsIn.starts_with("fuse") || waitsIn == "request_wait_answer";
}

// The user's music folder is on a folder that does not answer: the window thread waits in a
// file call there as the start-up makes the program's folders in it, and the kernel hands it
// the signal, which it could not take.
TEST_F(StuckWindowThreadSession, ASignalWhileTheWindowThreadWaitsOnAFolderThatDoesNotAnswer) {
  const UnansweringFolder hung(session.Home() / "hung music");
  if (!hung.Mounted()) GTEST_SKIP() << "no FUSE mount can be made here";
  // The first start's questions are answered before the music folder hangs.
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  ASSERT_EQ(QuitByMenu(), 0) << "the first start did not end\n" << session.Where();
  session.SetEnvironment("XDG_MUSIC_DIR", hung.Path().string());
  session.Step("start again with the music folder on a folder that does not answer");
  session.Start({});
  const pid_t window = session.Pid();  // the main thread's id is the process's
  ASSERT_TRUE(session.WaitUntil(
      [&] { return WaitsOnAFolderThatDoesNotAnswer(session.Pid(), window); }, 60s))
      << "the window thread does not wait on the folder\n"
      << session.Where();

  session.Step("SIGTERM while the window thread waits on the folder");
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  const auto code = session.WaitForExit(kSignalEndLimit);
  ASSERT_TRUE(code) << "the signal was not served\n" << session.Where();
  EXPECT_EQ(*code, 128 + SIGTERM);
  EXPECT_TRUE(
      LogEndsWith(std::regex(loglines::LogLinePattern(loglines::kEndedWithNothingToKeep, {"15"}))))
      << "the log's last line does not say why\n"
      << session.Where();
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
  const auto code = session.WaitForExit(kSignalEndLimit);
  ASSERT_TRUE(code) << "the program did not end\n" << session.Where();
  EXPECT_EQ(*code, 128 + SIGTERM);
}

}  // namespace
}  // namespace qv::test
