#include "app/lastresort.h"

#include <fmt/format.h>

#include <algorithm>
#include <condition_variable>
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

// A bound in seconds, as the note for the next start states it: "10", "0.3".
std::string Seconds(LastResort::Milliseconds bound) {
  return fmt::format("{:g}", std::chrono::duration<double>(bound).count());
}

// Runs the step on a thread of its own, which may still be blocked on a disk when the process
// ends: it owns what it uses. Whether the step went through, once it has run; a failure there
// has nowhere left to be told.
std::shared_future<bool> Detached(std::function<bool()> step) {
  auto done = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> result = done->get_future().share();
  std::thread([done, step = std::move(step)] {
    bool went = false;
    try {
      went = step();
    } catch (const std::exception&) {
      went = false;
    }
    done->set_value(went);
  }).detach();
  return result;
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

bool LastResort::Kept() {
  Keeping expected = Keeping::Keeping;
  return keeping_.compare_exchange_strong(expected, Keeping::Kept);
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
    // Not waited for: the log may take no line, and the ending goes on.
    (void)Log([signal, waited = MillisecondsSince(signalled), doing = WindowThreadDoing()] {
      QV_LOG_ERROR(loglines::kWindowThreadBusy, signal, waited, doing);
    });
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

void LastResort::Finish(int signal) { End(signal, {}); }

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

std::shared_future<bool> LastResort::Log(std::function<void()> line) {
  const std::scoped_lock lock(logMutex_);
  logged_ = Detached([before = logged_, line = std::move(line)] {
    if (before.valid()) before.wait();
    line();
    return true;
  });
  return logged_;
}

void LastResort::TellLost(const std::string& why, Clock::time_point until) {
  std::vector<std::filesystem::path> places;
  {
    const std::scoped_lock lock(placesMutex_);
    places = RecoveryCopy::NotePlaces(notePlaces_);
  }
  for (auto left = static_cast<long>(places.size()); const auto& place : places) {
    const auto share = (until - Clock::now()) / left--;
    if (share <= Clock::duration::zero()) return;
    const auto noted =
        Detached([place, why] { return RecoveryCopy::NoteLostIn(place, why).has_value(); });
    if (noted.wait_for(share) == std::future_status::ready && noted.get()) return;
  }
}

void LastResort::EndWithoutTheSong(int signal, Clock::time_point signalled) {
  const std::string why = fmt::format("the program did not keep it within {} s of the signal",
                                      Seconds(bounds_.keeping));
  End(
      signal,
      [signal, waited = MillisecondsSince(signalled), doing = WindowThreadDoing()] {
        QV_LOG_ERROR(loglines::kEndedWithoutKeeping, signal, waited, doing);
      },
      why);
}

void LastResort::End(int signal, std::function<void()> lastLine, const std::string& lost) {
  // A second end (the window thread's, past the keeping given up) waits for the first one's
  // note of the loss: that one ends the process.
  const std::scoped_lock ending(endMutex_);
  const auto until = Clock::now() + bounds_.lastWords;
  // The line that says why is the log's last: nothing is logged after it.
  const auto logged = Log([line = std::move(lastLine)] {
    if (line) line();
    logger::EndLog();
  });
  if (!lost.empty()) TellLost(lost, until);
  (void)logged.wait_until(until);
  exit_(kSignalledBase + signal);
}

}  // namespace qv
