/*
 * Checks that ticks delivered as text on one thread reach the apply callback only when the
 * dispatcher's queue is run on another. Both tests gather the callback's calls in a vector, which
 * the test thread alone touches because RunPending is called there. The first drains the queue
 * while ticks arrive; the second waits until the sender has ended, so it can count the queued
 * tasks.
 */
#include "qvcore/view/tickforwarder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

struct Applied {
  Tick tick;
  bool finished;
  bool operator==(const Applied&) const = default;
};

TEST(TickForwarder, TicksFromAnotherThreadApplyOnlyWhenTheDispatcherRuns) {
  QueueDispatcher dispatcher;
  std::vector<Applied> applied;
  const auto forwarder = TickForwarder::Make(&dispatcher, [&](Tick tick, bool finished) {
    applied.push_back({tick, finished});
  });
  std::thread timer([&] {
    for (int tick = 0; tick <= 4800; tick += 60) forwarder->Deliver(std::to_string(tick), false);
  });
  // The window thread drains the queue while ticks arrive: each task reads the latest tick.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The empty check comes first because back() needs an element, and the deadline turns a lost
  // last tick into a failure instead of a hang.
  while ((applied.empty() || applied.back().tick != 4800) &&
         std::chrono::steady_clock::now() < deadline) {
    dispatcher.RunPending();
    std::this_thread::yield();
  }
  timer.join();
  dispatcher.RunPending();
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back(), (Applied{4800, false}));
  EXPECT_TRUE(std::ranges::is_sorted(applied, {}, &Applied::tick));
}

TEST(TickForwarder, OneTaskForManyTicksAndNothingAfterClose) {
  QueueDispatcher dispatcher;
  std::vector<Applied> applied;
  const auto forwarder = TickForwarder::Make(&dispatcher, [&](Tick tick, bool finished) {
    applied.push_back({tick, finished});
  });
  std::thread timer([&] {
    forwarder->Deliver("240", false);
    forwarder->Deliver("480", false);
    forwarder->Deliver("not a tick", false);
    forwarder->Deliver("960", true);
  });
  timer.join();
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(dispatcher.Pending(), 1u);
  dispatcher.RunPending();
  EXPECT_EQ(applied, (std::vector<Applied>{{960, true}}));
  forwarder->Deliver("1000", false);
  // Closing before the queue runs must drop the 1000, so the size stays 1.
  forwarder->Close();
  dispatcher.RunPending();
  EXPECT_EQ(applied.size(), 1u);
}

}  // namespace
}  // namespace qv::test
