// A 32-bar song laid out into systems and pages and drawn to PNG files in the build folder:
// a piano's two braced and joined staves and a cello, a key change, a change to 3/4, a
// repeated passage, a double bar, a pad, a custom space and the end of the song. Page 1 and
// page 2 on screen, and page 1 as the printer sees it.

#include <gtest/gtest.h>

#include <set>

#include "support/systempagessong.h"

namespace qv::test {
namespace {

TEST_F(SystemPages, TwoPagesOfSystems) {
  EXPECT_EQ(pages.GotoPage(Device::Display, 2), 3);
  const PageRange first = pages.GetPage(1);
  const PageRange second = pages.GetPage(2);
  EXPECT_EQ(first.startTick, 0);
  EXPECT_EQ(second.startTick, first.endTick);
  EXPECT_EQ(second.endTick, kSongEnd);
  EXPECT_EQ(pages.PageForTick(Device::Display, kSongEnd - 1), 2);

  BuildPage(Device::Display, 1, 0);
  Render(Device::Display, "systems_page1.png");
  const auto& rulers = layout.GetRulers();
  ASSERT_GE(rulers.size(), 2U);
  // Broken by height: one more system would pass the bottom margin.
  EXPECT_GT(rulers.back()->GetBottom() + (rulers.back()->GetBottom() - rulers.back()->GetTop()),
            13970 - 635);
  for (const auto& ruler : rulers) EXPECT_NEAR(ruler->GetMarks().back().x, kRightEdge, 1);
  // Full titles on the first system only.
  EXPECT_EQ(Of(Kind::StaveTitle).size(), 3U);
  EXPECT_TRUE(Of(Kind::StaveShortTitle).empty());
  // Bar numbers above the top stave at bars 1, 5, 9, ...
  std::set<Tick> numbered;
  for (const auto& number : Of(Kind::BarNumber)) numbered.insert(number->GetTick());
  EXPECT_TRUE(numbered.contains(BarTick(1)));
  EXPECT_TRUE(numbered.contains(BarTick(5)));
  EXPECT_FALSE(numbered.contains(BarTick(2)));
  // Pad arrows and the custom-space mark on screen.
  EXPECT_EQ(Of(Kind::Pad).size(), 1U);
  EXPECT_EQ(Of(Kind::PadEnd).size(), 1U);
  EXPECT_EQ(Of(Kind::Space).size(), 1U);
  // The repeat and the double bar reach across all three staves.
  EXPECT_EQ(Of(Kind::RepeatStart).size() + Of(Kind::RepeatStartExtra).size(), 3U);
  EXPECT_EQ(Of(Kind::RepeatEnd).size() + Of(Kind::RepeatEndExtra).size(), 3U);
  EXPECT_EQ(Of(Kind::DoubleBar).size() + Of(Kind::DoubleBarExtra).size(), 3U);

  BuildPage(Device::Display, 2, second.startTick);
  Render(Device::Display, "systems_page2.png");
  // Short titles on a page's first system; the last system is left unstretched.
  EXPECT_EQ(Of(Kind::StaveShortTitle).size(), 3U);
  EXPECT_LT(layout.GetRulers().back()->GetMarks().back().x, kRightEdge - 100);
  EXPECT_EQ(Of(Kind::EndOfSong).size(), 1U);
  EXPECT_EQ(Of(Kind::EndOfSongExtra).size(), 2U);

  // The printer leaves out the layout marks but keeps their space.
  BuildPage(Device::Printer, 1, 0);
  Render(Device::Printer, "systems_page1_printer.png");
  EXPECT_TRUE(Of(Kind::Pad).empty());
  EXPECT_TRUE(Of(Kind::Space).empty());
  EXPECT_EQ(pages.GetPage(1).endTick, first.endTick);
}

// A system of no height (line gap 0) can never fill a page: the page takes one system and
// ends, also in a song without an end-of-song marker, where nothing else stops the walk.
TEST_F(SystemPages, ASystemOfNoHeightEndsThePage) {
  song->DetachFromList(endOfSong, 1);
  context.lineGap = 0;
  constructor.ConstructRulers(&context, &notifier, Device::Printer, 1, 0, MeasureInFont);
  EXPECT_EQ(layout.GetRulers().size(), 1U);
}

}  // namespace
}  // namespace qv::test
