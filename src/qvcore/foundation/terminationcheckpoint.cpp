#include "qvcore/foundation/terminationcheckpoint.h"

#include <time.h>

#include <thread>
#include <utility>

#include "qvcore/foundation/runningoperation.h"

namespace qv {

namespace {

// The function is set before `armed` and read only on the thread named: other threads (views
// read from several threads) see `armed` or another thread and leave.
struct Ending {
  std::function<void(int)> end;
  std::atomic<std::thread::id> thread;
  std::atomic<bool> armed = false;
  bool serving = false;  // window thread only
};

Ending& TheEnding() {
  static Ending ending;
  return ending;
}

constexpr long long kNsPerSecond = 1'000'000'000;

// The monotonic clock in nanoseconds: one number that fits a lock-free atomic.
long long MonotonicNs() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

}  // namespace

std::atomic<int> TerminationCheckpoint::requested_{0};
std::atomic<long long> TerminationCheckpoint::requestedAtNs_{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free,
              "a request stores into them without a lock");

void TerminationCheckpoint::Install(std::function<void(int signal)> end) {
  Ending& ending = TheEnding();
  ending.armed = false;
  ending.end = std::move(end);
  ending.thread = std::this_thread::get_id();
  ending.armed = static_cast<bool>(ending.end);
}

void TerminationCheckpoint::Disarm() { TheEnding().armed = false; }

void TerminationCheckpoint::Request(int signal) noexcept {
  int none = 0;
  if (requested_.compare_exchange_strong(none, -1)) {
    requestedAtNs_.store(MonotonicNs());
    requested_.store(signal);
  }
}

void TerminationCheckpoint::ForgetRequest() noexcept {
  requested_.store(0);
  requestedAtNs_.store(0);
}

void TerminationCheckpoint::Serve() {
  Ending& ending = TheEnding();
  const int signal = requested_.load();
  if (signal <= 0 || !ending.armed || std::this_thread::get_id() != ending.thread.load() ||
      ending.serving) {
    return;
  }
  const auto waited = std::chrono::nanoseconds(MonotonicNs() - requestedAtNs_.load());
  if (waited < kLoopsTurn) return;
  // A running operation stops at its own stop point, or finishes, before the song is kept.
  if (RunningOperation::Running()) return;
  // What the ending runs (writing the song) may pass checkpoints of its own.
  ending.serving = true;
  ending.end(signal);
  ending.serving = false;
}

}  // namespace qv
