#pragma once
// The message loop serves a termination signal, but laying out or drawing a long song keeps the
// window thread from that loop for as long as the work runs. Such work passes Pass() often:
// once a request has waited longer than the loop takes to serve one, the checkpoint ends the
// program there, through what the program installed (keep the edited song, then exit), unless
// an operation runs (runningoperation.h), which stops at its own stop point. Without
// an installed ending (tests, tools) a checkpoint does nothing.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>

namespace qv {

class TerminationCheckpoint {
 public:
  // How long a request is left to the message loop before a checkpoint serves it.
  static constexpr std::chrono::milliseconds kLoopsTurn{500};

  // Window thread, at start-up: the thread whose checkpoints end the program, and how. `end`
  // is given the signal's number and does not return.
  static void Install(std::function<void(int signal)> end);
  // Window thread: the request is being served in order; checkpoints do nothing from now on.
  static void Disarm();
  // Any thread (the thread that waits for the signals): the first signal's number is noted
  // with the time it came, without a lock, so a request never waits on the work it stops.
  static void Request(int signal) noexcept;
  // Tests: forgets the request, as before any signal came.
  static void ForgetRequest() noexcept;
  // The number of the signal requested; 0 while none has come. Any thread.
  [[nodiscard]] static int Requested() {
    return std::max(requested_.load(std::memory_order_relaxed), 0);
  }
  // Cheap while nothing is requested: one relaxed load.
  static void Pass() {
    if (requested_.load(std::memory_order_relaxed) != 0) [[unlikely]]
      Serve();
  }

 private:
  static void Serve();
  static std::atomic<int> requested_;
  static std::atomic<long long> requestedAtNs_;  // on the monotonic clock
};

}  // namespace qv
