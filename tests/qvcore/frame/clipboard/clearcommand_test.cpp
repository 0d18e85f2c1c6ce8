/*
 * Selects a number of objects, runs Clear and checks whether it queued one display update for each
 * object or asked for a single rebuild.
 */
#include <gtest/gtest.h>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/config.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/framefixture.h"

namespace qv::test {
namespace {

class ClearCommandTest : public FrameFixture {};

// Above "Performance.waitToClearCount" (100) the display is rebuilt once instead of being
// updated object by object.
TEST_F(ClearCommandTest, ALargeClearRebuildsOnceInsteadOfUpdatingEachObject) {
  struct Case {
    const char* name;
    int objects;
    std::size_t updates;
  };
  for (const Case& row : {Case{"at the limit", 100, 100}, Case{"above it", 101, 0}}) {
    SCOPED_TRACE(row.name);
    FrameCommands commands{Services()};
    for (int i = 0; i < row.objects; ++i) {
      auto object = Object(i * 10, 60);
      song->AddToList(object);
      Select(object);
    }
    // Adding objects may leave updates queued and the rebuild flag set. Both are reset here so
    // that the checks below see only what Clear did.
    dispatcher.RunPending();
    displayList.SetNeedsRebuild(false);
    commands.Run(cmd::Clear);
    EXPECT_EQ(dispatcher.Pending(), row.updates);
    EXPECT_EQ(displayList.NeedsRebuild(), row.updates == 0);
    EXPECT_EQ(song->GetSelectList().Size(), 0U);
    EXPECT_EQ(Engine().GetUndoName(), "Clear");
    // Empties the queue before the next row.
    dispatcher.RunPending();
  }
}

}  // namespace
}  // namespace qv::test
