#include "platform/midi/periodictimer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "common/log.h"

namespace qv::midi {

// What the timer thread uses. The thread keeps its own reference, so it may outlive the timer.
struct PeriodicTimer::Shared {
  std::mutex mutex;
  std::condition_variable_any wake;
};

void PeriodicTimer::Run(const std::stop_token& stop, const std::shared_ptr<Shared>& shared,
                        std::chrono::milliseconds interval, const Callback& callback) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now() + interval;
  while (true) {
    {
      std::unique_lock lock(shared->mutex);
      if (shared->wake.wait_until(lock, stop, due, [] { return false; }) || stop.stop_requested()) {
        return;
      }
    }
    callback();
    if (stop.stop_requested()) {
      return;
    }
    // A late call is not made up for: the next is due one interval after the later of the
    // planned time and now.
    due = std::max(due, Clock::now()) + interval;
  }
}

PeriodicTimer::PeriodicTimer() : shared_(std::make_shared<Shared>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::Start(std::chrono::milliseconds interval, Callback callback) {
  const std::scoped_lock lock(control_);
  if (thread_.joinable()) {
    return false;
  }
  interval = std::max(interval, std::chrono::milliseconds{1});
  try {
    thread_ = std::jthread([shared = shared_, interval, callback = std::move(callback)](
                               std::stop_token stop) { Run(stop, shared, interval, callback); });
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
