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

  // What follows a late call. SkipLate: the next call is due one interval after the later of
  // the planned time and now, so lateness is never made up. FixedRate: calls stay on the
  // grid of the start time, a late call being followed by the next one as soon as it is due,
  // so the count of calls keeps pace with the clock; a call more than kMaxCatchUp late starts
  // a new grid from now.
  enum class Pacing { SkipLate, FixedRate };
  static constexpr std::chrono::milliseconds kMaxCatchUp{100};

  PeriodicTimer();
  // Stops the timer (see Stop).
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Starts calling callback every interval (at least 1 ms), the first call one interval from
  // now. False when the timer is already running or the thread cannot be made.
  bool Start(std::chrono::milliseconds interval, Callback callback,
             Pacing pacing = Pacing::SkipLate);
  // The same with the first call firstDelay from now (0: at once).
  bool StartAfter(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval,
                  Callback callback, Pacing pacing = Pacing::SkipLate);
  void Stop();
  [[nodiscard]] bool IsRunning() const;

 private:
  // The timer thread's loop. It touches nothing of the timer object, so the timer may go
  // while a call runs.
  static void Run(const std::stop_token& stop, std::chrono::milliseconds firstDelay,
                  std::chrono::milliseconds interval, const Callback& callback, Pacing pacing);

  mutable std::mutex control_;  // guards thread_; never held while waiting for the thread
  std::jthread thread_;
};

}  // namespace qv::midi
