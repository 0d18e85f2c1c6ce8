#include "qvcore/frame/displayupdates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "framefixture.h"
#include "support/logcapture.h"
#include "support/terminationrequest.h"

namespace qv::test {
namespace {

class DisplayUpdatesTest : public FrameFixture {
 protected:
  std::shared_ptr<TestMusicObject> WithId(ObjectId id) {
    auto object = Object(0, 60);
    object->SetId(id);
    return object;
  }

  DisplayUpdates updates{&context, &notifier, &dispatcher};
};

// Ids beyond 32 bits reach the display list whole.
constexpr ObjectId kWideId = 0x1'2345'6789ULL;

TEST_F(DisplayUpdatesTest, AddChangeDeleteReachTheListInOrderAfterTheOperation) {
  const auto object = WithId(kWideId);
  notifier.Notify(ActionType::Added, object.get());
  notifier.Notify(ActionType::Changed, object.get());
  notifier.Notify(ActionType::Deleted, object.get());
  EXPECT_TRUE(displayList.addedIds.empty());
  EXPECT_EQ(dispatcher.RunPending(), 3U);
  EXPECT_EQ(displayList.idCalls, (std::vector<std::string>{"add 4886718345", "refresh 4886718345",
                                                           "remove 4886718345"}));
}

TEST_F(DisplayUpdatesTest, NothingIsPostedWhileSuppressedOrWithoutAnId) {
  updates.SetSuppressed(true);
  notifier.Notify(ActionType::Added, WithId(7).get());
  updates.SetSuppressed(false);
  const auto unnamed = WithId(kNoObjectId);
  LogCapture log;
  notifier.Notify(ActionType::Added, nullptr);
  notifier.Notify(ActionType::Changed, unnamed.get());
  EXPECT_EQ(dispatcher.Pending(), 0U);
  EXPECT_EQ(log.Text(), "");
}

TEST_F(DisplayUpdatesTest, SelectionChangesAreLoggedAndPostNothing) {
  LogCapture log;
  const auto object = WithId(9);
  for (const ActionType action :
       {ActionType::Selected, ActionType::SelectionReplaced, ActionType::Deselected}) {
    updates.OnObjectNotification(action, object.get());
  }
  EXPECT_EQ(dispatcher.Pending(), 0U);
  EXPECT_EQ(log.Text(),
            "debug|OnObjectNotification|unknown actiontype 3\n"
            "debug|OnObjectNotification|unknown actiontype 4\n"
            "debug|OnObjectNotification|unknown actiontype 5\n");
}

// An edit of a whole large song queues a display update for every object, and the loop runs
// them all before its own turn: a termination signal is served between two of them.
TEST_F(DisplayUpdatesTest, ASignalIsServedBetweenQueuedUpdates) {
  int ended = 0;
  TerminationCheckpoint::Install([&ended](int signal) { ended = signal; });
  const TerminationRequest request;
  TerminationRequest::Now(SIGINT);
  const auto object = WithId(11);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ended == 0 && std::chrono::steady_clock::now() < limit) {
    notifier.Notify(ActionType::Changed, object.get());
    dispatcher.RunPending();
  }
  TerminationCheckpoint::Install({});
  EXPECT_EQ(ended, SIGINT);
}

}  // namespace
}  // namespace qv::test
