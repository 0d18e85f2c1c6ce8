#include "app/lastresort.h"

#include <fmt/format.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "common/log.h"
#include "common/logger.h"
#include "common/loglines.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/io/recoverycopy.h"

namespace qv {

namespace {

long long MillisecondsSince(LastResort::Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(LastResort::Clock::now() - since)
      .count();
}

std::string WindowThreadDoing() {
  const std::string doing = RunningOperation::CurrentOnAnyThread();
  return doing.empty() ? "outside any operation" : doing;
}

}  // namespace

LastResort::LastResort(Bounds bounds, std::function<void(int code)> exit)
    : bounds_(bounds), exit_(std::move(exit)) {}

void LastResort::SetNotePlaces(std::vector<std::filesystem::path> places) {
  const std::scoped_lock lock(placesMutex_);
  notePlaces_ = std::move(places);
}

bool LastResort::BeginKeeping() {
  Keeping expected = Keeping::NotStarted;
  return keeping_.compare_exchange_strong(expected, Keeping::Keeping);
}

bool LastResort::GiveUpKeeping() {
  Keeping state = keeping_.load();
  while (state != Keeping::Kept && !keeping_.compare_exchange_weak(state, Keeping::GivenUp)) {
  }
  return state != Keeping::Kept;
}

void LastResort::Serve(int signal, const std::stop_token& stop) {
  const auto signalled = Clock::now();
  const auto kept = [this] { return IsKept(); };
  if (!WaitUntil(signalled + bounds_.nothingToKeep, kept, stop)) return;
  if (!IsKept()) {
    QV_LOG_ERROR(loglines::kWindowThreadBusy, signal, MillisecondsSince(signalled),
                 WindowThreadDoing());
    if (!songEdited_ && GiveUpKeeping()) {
      End(signal, [signal] { QV_LOG_ERROR(loglines::kEndedWithNothingToKeep, signal); });
      return;
    }
    // The window thread keeps the song once the operation has stopped or finished.
    if (!WaitUntil(signalled + bounds_.keeping, kept, stop)) return;
    if (!IsKept() && GiveUpKeeping()) {
      EndWithoutTheSong(signal, signalled);
      return;
    }
  }
  if (!WaitUntil(
          Clock::now() + bounds_.restOfEnding, [] { return false; }, stop))
    return;
  End(signal, {});
}

bool LastResort::WaitUntil(Clock::time_point until, const std::function<bool()>& done,
                           const std::stop_token& stop) const {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  while (!done() && !stop.stop_requested()) {
    const auto now = Clock::now();
    if (now >= until) break;
    (void)wake.wait_for(lock, stop, std::min<Clock::duration>(kLookAgain, until - now),
                        [] { return false; });
  }
  return !stop.stop_requested();
}

void LastResort::EndWithoutTheSong(int signal, Clock::time_point signalled) {
  std::vector<std::filesystem::path> places;
  {
    const std::scoped_lock lock(placesMutex_);
    places = notePlaces_;
  }
  const auto waited = MillisecondsSince(signalled);
  const std::string why =
      fmt::format("the program did not keep it within {} s of the signal", (waited + 999) / 1000);
  End(signal, [signal, waited, why, places = std::move(places), doing = WindowThreadDoing()] {
    RecoveryCopy::NoteLost(places, why);
    QV_LOG_ERROR(loglines::kEndedWithoutKeeping, signal, waited, doing);
  });
}

void LastResort::End(int signal, std::function<void()> lastWords) {
  // The thread may still be blocked on the disk when the process ends: it owns what it uses.
  auto said = std::make_shared<std::promise<void>>();
  auto saying = said->get_future();
  std::thread([said, words = std::move(lastWords)] {
    if (words) words();
    logger::FlushAll();
    said->set_value();
  }).detach();
  (void)saying.wait_for(bounds_.lastWords);
  exit_(kSignalledBase + signal);
}

}  // namespace qv
