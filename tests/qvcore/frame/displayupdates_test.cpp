#include "qvcore/frame/displayupdates.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "framefixture.h"
#include "qvcore/foundation/terminationcheckpoint.h"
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

// An edit of many objects (a merge of a large file) leaves as many updates queued, worked through
// in one go with no loop turning between them: a termination signal waited for all of them, and
// the program ended without its song. Each passes a checkpoint, which ends the program there
// (keeping the song) once the loop has had its turn. Run in a process of its own, as a signal
// once requested stays requested.
class QueuedUpdatesOnSignalTest : public DisplayUpdatesTest {};

TEST_F(QueuedUpdatesOnSignalTest, EachPassesACheckpointThatServesTheSignal) {
  const auto object = WithId(5);
  EXPECT_EXIT(
      {
        TerminationCheckpoint::Install([](int signal) { std::_Exit(signal); });
        TerminationCheckpoint::Request(SIGTERM);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < limit) {
          notifier.Notify(ActionType::Changed, object.get());
          (void)dispatcher.RunPending();
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(SIGTERM), "");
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
