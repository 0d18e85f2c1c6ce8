#pragma once
// A window dispatcher for tests: posted tasks wait in a queue until the test runs them on its
// own thread, standing in for the window thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "notifier/iwindowdispatcher.h"

namespace qv::test {

class QueueDispatcher final : public IWindowDispatcher {
 public:
  void Post(std::function<void()> task) override {
    const std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
  }

  // Runs the tasks queued so far and those they post; returns how many ran.
  std::size_t RunPending() {
    std::size_t count = 0;
    for (auto task = Pop(); task; task = Pop()) {
      task();
      ++count;
    }
    return count;
  }

  [[nodiscard]] std::size_t Pending() const {
    const std::scoped_lock lock(mutex_);
    return tasks_.size();
  }

 private:
  std::function<void()> Pop() {
    const std::scoped_lock lock(mutex_);
    if (tasks_.empty()) return {};
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace qv::test
