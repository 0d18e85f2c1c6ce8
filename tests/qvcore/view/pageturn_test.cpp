/*
 * Checks that the display turns to the page holding a tick only if that is another page than the
 * one shown. A turn updates the context's current page and marks the list for rebuilding; a
 * refusal leaves both alone.
 */
#include "qvcore/view/pageturn.h"

#include <gtest/gtest.h>

#include "support/systempagessong.h"

namespace qv::test {
namespace {

using PageTurn = SystemPages;

TEST_F(PageTurn, TurnsOnlyToAnotherPageThatHoldsTheTick) {
  pages.GotoPage(Device::Display, 1);
  context.currentPage = 1;
  // Cleared before each call, so that a set flag afterwards can only come from that call.
  list.SetNeedsRebuild(false);
  EXPECT_FALSE(TurnToPageOf(context, BarTick(2))) << "on the page shown";
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_FALSE(list.NeedsRebuild());

  // The end tick is exclusive, so the song's last tick is one before it.
  EXPECT_TRUE(TurnToPageOf(context, kSongEnd - 1));
  EXPECT_EQ(context.currentPage, 2);
  EXPECT_TRUE(list.NeedsRebuild());
  EXPECT_EQ(pages.GetPage(2).endTick, kSongEnd);

  list.SetNeedsRebuild(false);
  EXPECT_TRUE(TurnToPageOf(context, 0)) << "back to the first page";
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_TRUE(list.NeedsRebuild());
}

TEST_F(PageTurn, ATickOnNoPageLeavesThePageShown) {
  pages.GotoPage(Device::Display, 1);
  context.currentPage = 1;
  list.SetNeedsRebuild(false);
  // Without staves no page is found for the tick, though the same tick turned the page in the test
  // above.
  song->GetStaves().clear();
  EXPECT_FALSE(TurnToPageOf(context, kSongEnd - 1));
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_FALSE(list.NeedsRebuild());
}

}  // namespace
}  // namespace qv::test
