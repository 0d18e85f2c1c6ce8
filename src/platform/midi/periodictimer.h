#pragma once
// A periodic timer on a thread of its own, paced by the steady clock: after Start the callback
// runs every interval on the timer thread until Stop, one call at a time.
//
// Stop from another thread returns only after a running callback has ended. Stop from inside
// the callback returns at once and no further call follows. The timer may be destroyed from
// inside its own callback (the last owner let go on the timer thread): the thread finishes
// the running call and ends by itself.

#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace qv::midi {

class PeriodicTimer {
 public:
  using Callback = std::function<void()>;

  PeriodicTimer();
  // Stops the timer (see Stop).
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Starts calling callback every interval (at least 1 ms), the first call one interval from
  // now. A late call is followed by the next one an interval after it: lateness is not made
  // up by calls in quick succession (a callback that keeps time reads the clock). False when
  // the timer is already running or the thread cannot be made.
  bool Start(std::chrono::milliseconds interval, Callback callback);
  // The same with the first call firstDelay from now (0: at once).
  bool StartAfter(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval,
                  Callback callback);
  void Stop();
  [[nodiscard]] bool IsRunning() const;

 private:
  // The timer thread's loop. It touches nothing of the timer object, so the timer may go
  // while a call runs.
  static void Run(const std::stop_token& stop, std::chrono::milliseconds firstDelay,
                  std::chrono::milliseconds interval, const Callback& callback);

  mutable std::mutex control_;  // guards thread_; never held while waiting for the thread
  std::jthread thread_;
};

}  // namespace qv::midi
