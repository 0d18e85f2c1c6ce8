#include "qvcore/frame/displayupdates.h"

#include <gtest/gtest.h>

#include "framefixture.h"
#include "support/logcapture.h"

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

}  // namespace
}  // namespace qv::test
