/*
 * Checks the small decisions made between raw window input and the tools: whether a right click is
 * passed on, which key flags a tool gets, when handles show, how scrolling holds the tracker back
 * and when a snapped mouse position is published. They are plain functions, so no window is
 * needed.
 */
#include "qvcore/view/inputrouting.h"

#include <gtest/gtest.h>

#include <string>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/view/imusictool.h"
#include "support/fakecontext.h"

namespace qv::test {
namespace {

TEST(InputRouting, RightClicksKeysAndHandles) {
  FakeContext context;
  Config config(nullptr);
  ControlFlags flags(&context, &config, [](const std::string&) { return 8; });
  flags.doNotSaveConfig = true;
  EXPECT_TRUE(RightClickReachesTool(flags));
  flags.rightButtonSetPointer = false;
  EXPECT_FALSE(RightClickReachesTool(flags));
  // Each call sets one modifier and one button, so a mix-up between the Shift and left pair and
  // the Control and right pair would show.
  EXPECT_EQ(ToolKeys(true, false, true, false), kMkShift | kMkLeftButton);
  EXPECT_EQ(ToolKeys(false, true, false, true), kMkControl | kMkRightButton);
  EXPECT_TRUE(ShowsHandles("true"));
  for (const char* other : {"True", "TRUE", "1", "", "false"})
    EXPECT_FALSE(ShowsHandles(other)) << other;
  ASSERT_EQ(MouseMoveMarks().size(), 2u);
}

// The result is a change to add to a count: a start and its finish cancel out, and a text that
// does not match exactly adds 0.
TEST(InputRouting, ScrollTopicsHoldTheTrackerBack) {
  EXPECT_EQ(TrackerHoldChange("start"), 1);
  EXPECT_EQ(TrackerHoldChange("finish"), -1);
  for (const char* other : {"Start", "", "started", "finish "})
    EXPECT_EQ(TrackerHoldChange(other), 0) << other;
}

// TakeSnappedPosition stores the new position in mousePos, so each call is judged against the one
// before.
TEST(InputRouting, TheSameSnappedPositionDoesNotRepublish) {
  CursorLocation mousePos;
  const CursorLocation snapped(480, nullptr, nullptr, 30);
  EXPECT_TRUE(TakeSnappedPosition(mousePos, snapped, true).publish);
  const SnapOutcome again = TakeSnappedPosition(mousePos, snapped, true);
  EXPECT_FALSE(again.changed);
  EXPECT_FALSE(again.publish);
  // A change without systems on the page is kept but not published.
  const SnapOutcome noRulers = TakeSnappedPosition(mousePos, snapped.WithTick(960), false);
  EXPECT_TRUE(noRulers.changed);
  EXPECT_FALSE(noRulers.publish);
  EXPECT_EQ(mousePos.tick, 960);
  // An empty position differs from the stored one, but it is not published even with systems on
  // the page.
  EXPECT_FALSE(TakeSnappedPosition(mousePos, CursorLocation(), true).publish);
}

}  // namespace
}  // namespace qv::test
