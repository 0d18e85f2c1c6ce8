#include "app/lastresort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/loglines.h"
#include "platform/shell/terminationsignals.h"
#include "qvcore/io/recoverycopy.h"
#include "support/logcapture.h"
#include "support/recoverynotices.h"
#include "support/tempfolder.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kEndedBySigterm = 128 + SIGTERM;
// The way out of a test whose last resort does not end: far beyond every bound it is given,
// and short enough that a test which waits it out, three times at most, ends with its own
// message inside the suite's time limit.
constexpr auto kNoEnd = 10s;
// Bounds short enough for a test that waits them out.
constexpr LastResort::Bounds kShortBounds{50ms, 300ms, 100ms, 200ms};
// The same, with last words waited for until they are said: the test reads them once the
// process would end.
constexpr LastResort::Bounds kWordsWaitedFor{50ms, 300ms, 100ms, kNoEnd};
constexpr const char* kLostNotice = "The edits made since it was last saved are lost.";
const std::regex kEndedWithoutKeeping(loglines::LogLinePattern(loglines::kEndedWithoutKeeping,
                                                               {"15"}));

std::string LastLine(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

// A pipe in the file system that no one opens stands for a disk that does not answer: whoever
// opens it to write waits. Going, it lets the writer waiting there write and go.
class DiskThatDoesNotAnswer {
 public:
  explicit DiskThatDoesNotAnswer(fs::path file) : file_(std::move(file)) {
    fs::create_directories(file_.parent_path());
    EXPECT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  }
  ~DiskThatDoesNotAnswer() {
    // Both ends at once: the writer opens and writes without breaking the pipe.
    const int ends = ::open(file_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (ends < 0) return;
    pollfd written{ends, POLLIN, 0};
    (void)::poll(&written, 1, std::chrono::milliseconds(kNoEnd).count());
    ::close(ends);
  }
  DiskThatDoesNotAnswer(const DiskThatDoesNotAnswer&) = delete;
  DiskThatDoesNotAnswer& operator=(const DiskThatDoesNotAnswer&) = delete;

 private:
  fs::path file_;
};

// The last resort serving a SIGTERM on a thread of its own, as the program runs it; the test's
// own thread is the window thread. The end it would give the process is noted instead.
class LastResortTest : public ::testing::Test {
 protected:
  void Serve(LastResort::Bounds bounds, bool edited) {
    lastResort_.emplace(bounds, [this](int code) {
      const std::scoped_lock lock(mutex_);
      code_ = code;
      ended_.notify_all();
    });
    lastResort_->SetNotePlaces(Places());
    lastResort_->SetSongEdited(edited);
    serving_ =
        std::jthread([this](const std::stop_token& stop) { lastResort_->Serve(SIGTERM, stop); });
  }

  // The code the process was ended with, once it was, within the limit.
  std::optional<int> EndedWith(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, limit, [this] { return code_.has_value(); });
    return code_;
  }

  // Ready for the next row: the last resort gone, no end noted, a new log.
  void Again() {
    serving_ = {};
    code_.reset();
    log_.emplace();
  }

  [[nodiscard]] fs::path Folder() const { return folder_.path / "recovery"; }
  [[nodiscard]] virtual std::vector<fs::path> Places() const { return {Folder()}; }
  std::vector<std::string> Notices() { return test::TellAllNotices(Places()); }

  test::TempFolder folder_;
  std::optional<test::LogCapture> log_{std::in_place};
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<int> code_;
  std::optional<LastResort> lastResort_;
  std::jthread serving_;  // last: stopped before what it uses goes
};

// The window thread busy past the time a song with nothing to keep is given, with no stop point
// (a long write, a long undo): the last resort waits for the copy, then ends.
TEST_F(LastResortTest, AnEditedSongTheWindowThreadKeepsLateIsKeptBeforeTheEnd) {
  Serve({50ms, kNoEnd, 100ms, 200ms}, true);
  ASSERT_TRUE(log_->WaitFor(std::regex("while the window thread was busy"), kNoEnd));
  EXPECT_FALSE(EndedWith(0ms)) << "ended without the copy";
  ASSERT_TRUE(lastResort_->BeginKeeping()) << "the last resort took the ending over";
  EXPECT_TRUE(lastResort_->Kept());
  EXPECT_EQ(EndedWith(kNoEnd), kEndedBySigterm);
  EXPECT_TRUE(Notices().empty()) << "the edits were told lost";
}

TEST_F(LastResortTest, WithNothingToKeepTheProcessEndsAtOnceAndNothingIsTold) {
  Serve(kShortBounds, false);
  EXPECT_EQ(EndedWith(kNoEnd), kEndedBySigterm);
  EXPECT_FALSE(lastResort_->BeginKeeping());
  EXPECT_TRUE(Notices().empty());
}

// A window thread that never reaches the copy (a deadlock, an endless loop) or never finishes
// it (a write blocked on a disk that does not answer): past the bound the process ends, the next
// start is told the edits are lost within the bound (as it is, not rounded up), and the log's
// last line says why. A copy the window thread finishes after that does not count as kept.
TEST_F(LastResortTest, AWindowThreadThatDoesNotKeepTheSongInTimeLeavesTheLostEditsTold) {
  for (const bool startsKeeping : {false, true}) {
    SCOPED_TRACE(startsKeeping ? "keeping, never finished" : "never keeping");
    Again();
    Serve(kWordsWaitedFor, true);
    if (startsKeeping) {
      ASSERT_TRUE(lastResort_->BeginKeeping());
    }
    ASSERT_EQ(EndedWith(kNoEnd), kEndedBySigterm) << "the last resort waits with no bound";
    EXPECT_FALSE(lastResort_->BeginKeeping()) << "the window thread may still keep the song";
    if (startsKeeping) {
      EXPECT_FALSE(lastResort_->Kept()) << "a copy finished past the bound counted as kept";
    }
    const std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find(kLostNotice), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("within 0.3 s of the signal"), std::string::npos) << notices[0];
    EXPECT_TRUE(std::regex_search(LastLine(log_->Text()), kEndedWithoutKeeping)) << log_->Text();
  }
}

// A log that takes no line (a disk that does not answer, a pipe no one reads) holds no step of
// the ending: the process ends, and an edited song's loss is told all the same.
TEST_F(LastResortTest, ALogThatTakesNoLineDoesNotHoldTheEnd) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "nothing to keep");
    Again();
    log_->Stall();
    Serve(kShortBounds, edited);
    EXPECT_EQ(EndedWith(kNoEnd), kEndedBySigterm) << "the log held the end";
    EXPECT_EQ(Notices().size(), edited ? 1U : 0U);
    log_->Resume();
    EXPECT_TRUE(log_->WaitForEnd(kNoEnd));
  }
}

// The first folder does not answer (a network folder that hangs): the note goes to the next,
// and the reason reaches the log.
class HungFolderTest : public LastResortTest {
 protected:
  [[nodiscard]] std::vector<fs::path> Places() const override {
    return {folder_.path / "hung", Folder()};
  }
};

TEST_F(HungFolderTest, TheNoteTheFirstFolderDoesNotTakeGoesToTheNext) {
  const DiskThatDoesNotAnswer hung(Places().front() / "recovered.txt");
  Serve({50ms, 300ms, 100ms, 3s}, true);
  ASSERT_EQ(EndedWith(kNoEnd), kEndedBySigterm);
  ASSERT_TRUE(log_->WaitFor(kEndedWithoutKeeping, kNoEnd)) << log_->Text();
  const auto notices = test::TellAllNotices(std::vector{Folder()});
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_NE(notices[0].find(kLostNotice), std::string::npos) << notices[0];
}

// The window thread comes to its end (the program closed, or a checkpoint) after the keeping
// was given up, while the last resort still notes the loss: the note is written first.
TEST_F(HungFolderTest, TheWindowThreadsEndWaitsForTheNoteOfTheLoss) {
  const DiskThatDoesNotAnswer hung(Places().front() / "recovered.txt");
  Serve({50ms, 300ms, 100ms, 3s}, true);
  ASSERT_TRUE(log_->WaitFor(kEndedWithoutKeeping, kNoEnd)) << log_->Text();
  lastResort_->Finish(SIGTERM);
  const auto notices = test::TellAllNotices(std::vector{Folder()});
  ASSERT_EQ(notices.size(), 1U) << "the process ended before the loss was noted";
  EXPECT_NE(notices[0].find(kLostNotice), std::string::npos) << notices[0];
}

// Whether the thread waits in the kernel where no signal it may take wakes it ("D").
bool WaitsUninterruptibly(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  const std::string text{std::istreambuf_iterator<char>(stat), {}};
  const auto name = text.rfind(')');  // the name may hold spaces
  return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'D';
}

// The exit code of the child once it ends, or nothing at the limit (the child is killed).
std::optional<int> ExitCode(pid_t child, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

// The child the stuck window thread waits for: it waits to open the FIFO until someone opens
// the other end, then ends.
int OpenTheFifo(void* fifo) {
  ::_exit(::open(static_cast<const char*>(fifo), O_RDONLY) < 0 ? 1 : 0);
}

// A process as the program runs: the signals blocked before any thread starts, one thread
// serving them, the log in a file. Its window thread, with an edited song, starts a child that
// shares its memory and waits for it, as the start of a program does (its signals left as they
// are): it waits in that system call, as in a file call on a folder that does not answer, and
// the kernel wakes it for no signal.
[[noreturn]] void RunWithTheWindowThreadStuck(const fs::path& fifo, const fs::path& log,
                                              const std::vector<fs::path>& places) {
  constexpr int kNotServed = 2;
  constexpr int kWindowThreadWentOn = 3;
  platform::TerminationSignals::Block();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>(
      "stuck", std::make_shared<spdlog::sinks::basic_file_sink_mt>(log.string())));
  static LastResort lastResort({50ms, 300ms, 100ms, kNoEnd}, [](int code) { std::_Exit(code); });
  lastResort.SetNotePlaces(places);
  lastResort.SetSongEdited(true);
  std::thread([] { lastResort.Serve(platform::TerminationSignals::WaitForSignal(), {}); }).detach();
  std::thread([window = ::getpid()] {
    const auto deadline = std::chrono::steady_clock::now() + kNoEnd;
    while (!WaitsUninterruptibly(window) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
    ::kill(::getpid(), SIGTERM);
    std::this_thread::sleep_until(deadline + kNoEnd);
    std::_Exit(kNotServed);
  }).detach();
  static std::array<char, 64 * 1024> childStack;
  std::string path = fifo.string();
  (void)::clone(&OpenTheFifo, childStack.data() + childStack.size(),
                CLONE_VM | CLONE_VFORK | SIGCHLD, path.data());
  std::_Exit(kWindowThreadWentOn);
}

// A signal while the window thread is stuck in a system call was never served: the kernel
// handed it to that thread, whose handler could not run. Now it is served all the same: the
// bound holds, the loss is told and the log's last line says why.
TEST_F(LastResortTest, ASignalIsServedWhileTheWindowThreadIsStuckInASystemCall) {
  const fs::path fifo = folder_.path / "nobody opens this";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path log = folder_.path / "log.txt";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunWithTheWindowThreadStuck(fifo, log, Places());
  const auto code = ExitCode(child, 3 * kNoEnd);
  // The program the stuck thread started may now open the FIFO and go.
  if (const int other = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); other >= 0)
    ::close(other);
  ASSERT_EQ(code, kEndedBySigterm) << "the signal was not served";
  const std::string text = test::ReadFileBytes(log);
  EXPECT_TRUE(std::regex_search(LastLine(text), kEndedWithoutKeeping)) << text;
  const auto notices = Notices();
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_NE(notices[0].find(kLostNotice), std::string::npos) << notices[0];
}

}  // namespace
}  // namespace qv
