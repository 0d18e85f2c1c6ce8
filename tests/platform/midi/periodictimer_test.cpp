/*
 * Checks that a timer calls back repeatedly, and that no call comes after a stop from outside, a
 * stop from inside the callback, or the timer's destruction by its own callback. The callbacks run
 * on another thread, so the tests share atomics with them and wait on a promise with a time limit;
 * a deadlock then shows as a failed wait.
 */
#include "platform/midi/periodictimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace qv::midi {
namespace {

using namespace std::chrono_literals;

// Generous: only a broken timer takes this long.
constexpr auto kPatience = 10s;

TEST(PeriodicTimerTest, CallsRepeatedlyUntilStopped) {
  PeriodicTimer timer;
  std::atomic<int> calls{0};
  std::promise<void> threeCalls;
  ASSERT_TRUE(timer.Start(1ms, [&] {
    // Later calls must not reach set_value, as a promise throws when it is set twice.
    if (++calls == 3) {
      threeCalls.set_value();
    }
  }));
  EXPECT_FALSE(timer.Start(1ms, [] {})) << "a running timer does not start twice";
  ASSERT_EQ(threeCalls.get_future().wait_for(kPatience), std::future_status::ready);
  timer.Stop();
  // At a period of 1 ms, a timer still going would raise the count during the 20 ms sleep.
  const int afterStop = calls;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls, afterStop);
  EXPECT_FALSE(timer.IsRunning());
}

TEST(PeriodicTimerTest, StopFromAnotherThreadWaitsForTheRunningCallback) {
  PeriodicTimer timer;
  std::promise<void> entered;
  std::atomic<bool> inCallback{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> first{true};
  ASSERT_TRUE(timer.Start(1ms, [&] {
    // exchange returns true to the first call only; later calls leave at once.
    if (!first.exchange(false)) {
      return;
    }
    inCallback = true;
    entered.set_value();
    // Keeps the callback busy while the test calls Stop, so finished is true afterwards only if
    // Stop waited.
    std::this_thread::sleep_for(50ms);
    finished = true;
  }));
  ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);
  timer.Stop();
  EXPECT_TRUE(finished) << "Stop returned while the callback was still running";
}

TEST(PeriodicTimerTest, StopFromInsideTheCallbackEndsTheCallsWithoutDeadlock) {
  PeriodicTimer timer;
  std::atomic<int> calls{0};
  std::promise<void> stopped;
  ASSERT_TRUE(timer.Start(1ms, [&] {
    if (++calls == 1) {
      timer.Stop();
      // Reached only once Stop has returned on the callback's own thread.
      stopped.set_value();
    }
  }));
  ASSERT_EQ(stopped.get_future().wait_for(kPatience), std::future_status::ready);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_TRUE(timer.Start(1ms, [] {})) << "a stopped timer starts again";
}

TEST(PeriodicTimerTest, MayBeDestroyedByItsOwnCallback) {
  auto owner = std::make_shared<std::unique_ptr<PeriodicTimer>>(std::make_unique<PeriodicTimer>());
  auto done = std::make_shared<std::promise<void>>();
  auto calls = std::make_shared<std::atomic<int>>(0);
  // The captures are copies of shared pointers, so the flag and the counter do not depend on the
  // timer's life. The callback also shares ownership of the holder of its own timer, a cycle that
  // reset() breaks.
  ASSERT_TRUE((*owner)->Start(1ms, [owner, done, calls] {
    if (++*calls == 1) {
      owner->reset();
      // The timer is already gone here, yet the capture is still read, so the callable has to
      // outlive the timer until this call returns.
      done->set_value();
    }
  }));
  ASSERT_EQ(done->get_future().wait_for(kPatience), std::future_status::ready);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(*calls, 1);
}

}  // namespace
}  // namespace qv::midi
