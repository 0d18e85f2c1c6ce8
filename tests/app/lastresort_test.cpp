#include "app/lastresort.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/loglines.h"
#include "qvcore/io/recoverycopy.h"
#include "support/logcapture.h"
#include "support/tempfolder.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kEndedBySigterm = 128 + SIGTERM;
// The way out of a test whose last resort does not end: far beyond every bound it is given.
constexpr auto kNoEnd = 30s;
// Bounds short enough for a test that waits them out.
constexpr LastResort::Bounds kShortBounds{50ms, 300ms, 100ms, 200ms};
constexpr const char* kLostNotice = "The edits made since it was last saved are lost.";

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

  [[nodiscard]] std::vector<fs::path> Places() const { return {folder_.path / "recovery"}; }
  std::vector<std::string> Notices() { return RecoveryCopy::TakeNotices(Places()); }

  test::TempFolder folder_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<int> code_;
  std::optional<LastResort> lastResort_;
  std::jthread serving_;  // last: stopped before what it uses goes
};

// The window thread busy past the time a song with nothing to keep is given, with no stop point
// (a long write, a long undo): the last resort waits for the copy, then ends.
TEST_F(LastResortTest, AnEditedSongTheWindowThreadKeepsLateIsKeptBeforeTheEnd) {
  Serve({}, true);
  std::this_thread::sleep_for(LastResort::kNothingToKeep + 500ms);
  EXPECT_FALSE(EndedWith(0ms)) << "ended without the copy";
  ASSERT_TRUE(lastResort_->BeginKeeping()) << "the last resort took the ending over";
  lastResort_->Kept();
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
// start is told the edits are lost, and the log's last line says why.
TEST_F(LastResortTest, AWindowThreadThatDoesNotKeepTheSongInTimeLeavesTheLostEditsTold) {
  for (const bool startsKeeping : {false, true}) {
    SCOPED_TRACE(startsKeeping ? "keeping, never finished" : "never keeping");
    const test::LogCapture log;
    Serve(kShortBounds, true);
    if (startsKeeping) {
      ASSERT_TRUE(lastResort_->BeginKeeping());
    }
    ASSERT_EQ(EndedWith(kNoEnd), kEndedBySigterm) << "the last resort waits with no bound";
    EXPECT_FALSE(lastResort_->BeginKeeping()) << "the window thread may still keep the song";
    const std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find(kLostNotice), std::string::npos) << notices[0];
    std::string lastLine = log.Text();
    lastLine.pop_back();
    lastLine = lastLine.substr(lastLine.rfind('\n') + 1);
    EXPECT_TRUE(std::regex_search(
        lastLine, std::regex(loglines::LogLinePattern(loglines::kEndedWithoutKeeping, {"15"}))))
        << log.Text();
    serving_ = {};
    code_.reset();
  }
}

// The note goes to the disk that may not answer: the end does not wait for it past its bound.
// A pipe no one reads stands for that disk; the thread writing the note stays blocked on it.
TEST_F(LastResortTest, ANoteTheDiskDoesNotTakeDoesNotHoldTheEnd) {
  fs::create_directories(Places().front());
  ASSERT_EQ(::mkfifo((Places().front() / "recovered.txt").c_str(), 0600), 0);
  Serve(kShortBounds, true);
  EXPECT_EQ(EndedWith(kNoEnd), kEndedBySigterm);
}

}  // namespace
}  // namespace qv
