/*
 * Checks the table of tool names and ids, the factory that makes a tool from an id, and the
 * manager that holds the current tool. The manager selects the pointer when it is built and
 * announces each change on the "Context.MusicTool" topic, which the recording notifier keeps for
 * the tests to count. Selecting the current tool again, or an id the factory has no tool for,
 * changes and announces nothing. The last test covers the end of the manager's subscriptions, by
 * destruction and by Disconnect.
 */
#include "qvcore/view/musictoolmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qvcore/view/musictoolfactory.h"
#include "support/fakecontext.h"
#include "support/recordingnotifier.h"

namespace qv::test {
namespace {

int CountTopic(const RecordingNotifier& notifier, const std::string& topic) {
  return static_cast<int>(
      std::ranges::count_if(notifier.topics, [&](const auto& t) { return t.first == topic; }));
}

TEST(MusicToolTable, NamesIdsAndLookups) {
  const std::vector<std::string> names{"Invalid", "Pointer",        "Note", "Marker",
                                       "Tie",     "InvertedTie",    "Slur", "InvertedSlur",
                                       "Tuplet",  "InvertedTuplet", "Beam", "InvertedBeam",
                                       "ZoomIn",  "Lyric",          "Text", "Player"};
  for (int id = 0; id < kMusicToolCount; ++id) {
    // The position in the list is the id, so the name and the id are checked against each other in
    // both directions.
    EXPECT_EQ(MusicToolName(id), names[id]);
    EXPECT_EQ(MusicToolTypeFromName(names[id]), id);
  }
  EXPECT_EQ(MusicToolName(16), "");
  EXPECT_EQ(MusicToolName(-1), "");
  EXPECT_EQ(MusicToolTypeFromName("Tuplet"), 8);
  // The lookup needs the exact text: case and a trailing space count. An unknown name gives 0, the
  // same id as "Invalid".
  for (const char* text : {"tuplet", "Triplet", "", "Tuplet "})
    EXPECT_EQ(MusicToolTypeFromName(text), 0) << text;
}

TEST(MusicToolTable, FactoryMakesEveryToolWithItsOwnId) {
  FakeContext context;
  RecordingNotifier notifier;
  const ShowWarningFunction warn = [](auto&&...) { return true; };
  // Ids 0 and 15 have names in the table, "Invalid" and "Player", but no tool object; the others
  // lie outside the table.
  for (int id : {0, 15, -1, 16, 99})
    EXPECT_EQ(MakeMusicTool(id, &context, &notifier, warn), nullptr) << id;
  for (int id = 1; id <= 14; ++id) {
    const auto tool = MakeMusicTool(id, &context, &notifier, warn);
    ASSERT_NE(tool, nullptr) << id;
    EXPECT_EQ(tool->GetToolId(), id);
  }
}

class ToolManager : public ::testing::Test {
 protected:
  FakeContext context;
  RecordingNotifier notifier;
  // Declared after the context and the notifier it points to, so it is destroyed before them and
  // can still unsubscribe.
  MusicToolManager manager{&context, &notifier, [](auto&&...) { return true; }};
};

TEST_F(ToolManager, StartsWithThePointerAnnounced) {
  ASSERT_NE(manager.GetCurrentTool(), nullptr);
  EXPECT_EQ(manager.GetCurrentTool()->GetToolId(), kPointerTool);
  // The announcement comes from the constructor; no tool has been selected by the test yet. Later
  // counts include it.
  ASSERT_EQ(notifier.topics.size(), 1u);
  EXPECT_EQ(notifier.topics[0],
            (std::pair<std::string, std::string>{"Context.MusicTool", "Pointer"}));
}

TEST_F(ToolManager, AnnouncesOncePerChange) {
  const auto pointer = manager.GetCurrentTool();
  manager.SelectTool(kPointerTool);
  // The same object is kept, not replaced by a new pointer tool, so state held in a tool outlasts
  // a repeated selection.
  EXPECT_EQ(manager.GetCurrentTool(), pointer);
  manager.SelectTool(9);
  manager.SelectTool(9);
  EXPECT_EQ(manager.GetCurrentTool()->GetToolId(), 9);
  // One for the pointer at construction and one for the first selection of 9; the second selection
  // adds none.
  EXPECT_EQ(CountTopic(notifier, "Context.MusicTool"), 2);
  EXPECT_EQ(notifier.topics.back().second, "InvertedTuplet");
}

TEST_F(ToolManager, AnIdWithoutAToolKeepsTheCurrentOne) {
  manager.SelectTool(kNoteTool);
  for (int id : {0, 15, -3, 40}) {
    manager.SelectTool(id);
    ASSERT_NE(manager.GetCurrentTool(), nullptr) << id;
    EXPECT_EQ(manager.GetCurrentTool()->GetToolId(), kNoteTool);
  }
  EXPECT_EQ(CountTopic(notifier, "Context.MusicTool"), 2);
}

TEST_F(ToolManager, ForwardersEndWithTheManager) {
  {
    // The inner scope ends this manager while the notifier lives on. A subscription left behind
    // would call into a destroyed object at the next Notify.
    MusicToolManager shortLived(&context, &notifier, {});
    notifier.Notify("PageWindow.Scroll", "start");
  }
  // The destroyed manager's subscriptions are gone: nothing reaches it.
  notifier.Notify("PageWindow.Scroll", "start");
  notifier.Notify(2);
  notifier.Notify(1, geom::Point<int>{3, 4});
  notifier.Notify("StatusEdit.Char", "abc");
  // Disconnect also drops the current tool, so callers must expect null from here on. The
  // notification after it must find no handler that still relies on a tool.
  manager.Disconnect();
  EXPECT_EQ(manager.GetCurrentTool(), nullptr);
  notifier.Notify("PageWindow.Scroll", "finish");
}

}  // namespace
}  // namespace qv::test
