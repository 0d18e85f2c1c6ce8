/*
 * Each start moves the callback into a new jthread whose loop waits, calls and computes the next
 * due time from values of its own. Whether that thread member is joinable is the one record of a
 * running timer, so it is read and changed under the control mutex. Stopping leaves the member
 * empty, which is what allows a later start.
 */
#include "platform/midi/periodictimer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "common/log.h"

namespace qv::midi {

void PeriodicTimer::Run(const std::stop_token& stop, std::chrono::milliseconds firstDelay,
                        std::chrono::milliseconds interval, const Callback& callback) {
  using Clock = std::chrono::steady_clock;
  // Only this thread waits on them; a stop request wakes the wait.
  std::mutex mutex;
  std::condition_variable_any wake;
  auto due = Clock::now() + firstDelay;
  while (true) {
    {
      std::unique_lock lock(mutex);
      // The predicate stays false, so a spurious wakeup goes back to waiting and just the due time
      // or a stop request ends it.
      wake.wait_until(lock, stop, due, [] { return false; });
    }
    if (stop.stop_requested()) {
      return;
    }
    callback();
    if (stop.stop_requested()) {
      return;
    }
    // Counted from the callback's return: due at 100 ms, returned at 103, an interval of 10 gives
    // 113.
    due = std::max(due, Clock::now()) + interval;
  }
}

PeriodicTimer::PeriodicTimer() = default;

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::Start(std::chrono::milliseconds interval, Callback callback) {
  return StartAfter(interval, interval, std::move(callback));
}

bool PeriodicTimer::StartAfter(std::chrono::milliseconds firstDelay,
                               std::chrono::milliseconds interval, Callback callback) {
  const std::scoped_lock lock(control_);
  if (thread_.joinable()) {
    return false;
  }
  // An interval of 0 would let the loop call back without a pause.
  interval = std::max(interval, std::chrono::milliseconds{1});
  firstDelay = std::max(firstDelay, std::chrono::milliseconds{0});
  try {
    thread_ =
        std::jthread([firstDelay, interval, callback = std::move(callback)](std::stop_token stop) {
          Run(stop, firstDelay, interval, callback);
        });
  } catch (const std::system_error& error) {
    QV_LOG_ERROR("cannot start a timer thread: {}", error.what());
    return false;
  }
  return true;
}

void PeriodicTimer::Stop() {
  std::jthread running;
  {
    const std::scoped_lock lock(control_);
    if (!thread_.joinable()) {
      return;
    }
    thread_.request_stop();
    // A thread cannot join itself, so this case is settled before the join below.
    if (thread_.get_id() == std::this_thread::get_id()) {
      // Called from the callback: the thread ends by itself when the callback returns.
      thread_.detach();
      return;
    }
    running = std::move(thread_);
  }
  // Joined outside the lock, so a callback that calls Stop meanwhile does not wait for us.
  running.join();
}

bool PeriodicTimer::IsRunning() const {
  const std::scoped_lock lock(control_);
  return thread_.joinable();
}

}  // namespace qv::midi
