/*
 * Runs the same display calls on one context before and after it has a page window, and checks
 * what the fakes for the display list and the window recorded.
 */
#include "qvcore/display/scoredisplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

// The page window comes after the context and the model that asks for the display, so the
// model's display finds it at each call.
TEST(ScoreDisplay, ReachesThePageWindowOnceItIsMade) {
  FakeContext context;
  FakeDisplayList list;
  context.displayList = &list;
  IScoreDisplay& display = context.GetScoreDisplay();
  auto image = gdi::Surface::MakeImage({20, 20}, 96, graphics::OutputDeviceType::Display).value();
  gdi::DeviceContext dc(*image);

  // With no window the guides and the wait cursor have nowhere to go and must simply return, while
  // the list is still marked for a rebuild.
  display.RebuildAndRepaint();
  display.DrawDragGuides(dc, {30, 70});
  display.ShowWaitCursor(true);
  EXPECT_TRUE(list.needsRebuild);
  EXPECT_FALSE(display.CanDrawSymbols());

  FakePageWindow window;
  context.pageWindow = &window;
  // Cleared so that the next check proves the second call and not the first.
  list.needsRebuild = false;
  display.RebuildAndRepaint();
  display.DrawDragGuides(dc, {30, 70});
  display.ShowWaitCursor(true);
  display.ShowWaitCursor(false);
  display.ClearShownSelection();

  EXPECT_TRUE(list.needsRebuild);
  EXPECT_EQ(window.invalidations, std::vector<bool>{false});
  // The point {30, 70} gives a horizontal guide at its y and a vertical one at its x.
  EXPECT_EQ(window.horizontalGuides, std::vector<int>{70});
  EXPECT_EQ(window.verticalGuides, std::vector<int>{30});
  EXPECT_EQ(window.waitCursors, (std::vector<bool>{true, false}));
  EXPECT_TRUE(display.CanDrawSymbols());
  EXPECT_EQ(list.selectRects, std::vector<geom::Rect<int>>{geom::Rect<int>{}});
}

}  // namespace
}  // namespace qv::test
