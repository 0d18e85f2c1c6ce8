// A 32-bar song laid out into systems and pages and drawn to PNG files in the build folder:
// a piano's two braced and joined staves and a cello, a key change, a change to 3/4, a
// repeated passage, a double bar, a pad, a custom space and the end of the song. Page 1 and
// page 2 on screen, and page 1 as the printer sees it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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

// The piano's staves fill a page with one system, the cello's group holds two: each page of a
// cycle still shows the same bars, so every stave shows every bar on the pages of its group.
TEST_F(SystemPages, EveryStaveGroupShowsEveryBarOnItsPages) {
  for (const auto& stave : {upper, lower}) {
    stave->SetSpaceAbove(48);  // 4000 high
    stave->SetSpaceBelow(48);
  }
  cello->SetSpaceAbove(58);  // 4800 high: with the piano more than the 12700 of the page
  cello->SetSpaceBelow(58);
  const int last = pages.LastPageForTick(Device::Printer, kSongEnd - 1);
  ASSERT_GE(last, 4);
  ASSERT_EQ(last % 2, 0);
  for (int group = 0; group < 2; ++group) {
    SCOPED_TRACE(group);
    const auto shown = group == 0 ? upper : cello;
    Tick shownUpTo = 0;
    for (int page = group + 1; page <= last; page += 2) {
      SCOPED_TRACE(page);
      BuildPage(Device::Printer, page, pages.GetPage(page).startTick);
      if (page <= 2) Render(Device::Printer, fmt::format("groups_page{}_printer.png", page));
      for (const auto& ruler : layout.GetRulers()) {
        EXPECT_EQ(ruler->GetFirstStave(), shown);
        EXPECT_EQ(ruler->GetStartTick(), shownUpTo);
        shownUpTo = ruler->GetEndTick();
      }
    }
    EXPECT_EQ(shownUpTo, kSongEnd);
  }
}

// Titles wider than the paper take at most half the width of a system: the marks keep their
// order and the music starts on the paper and is stretched to the right margin.
TEST_F(SystemPages, ATitleWiderThanThePageLeavesTheMusicOnThePaper) {
  cello->SetName(std::string(2000, 'W'));
  BuildPage(Device::Printer, 1, 0);
  Render(Device::Printer, "wide_title_page1_printer.png");
  ASSERT_FALSE(layout.GetRulers().empty());
  const auto& marks = layout.GetRulers().front()->GetMarks();
  ASSERT_FALSE(marks.empty());
  EXPECT_TRUE(std::ranges::is_sorted(marks, {}, &RuleMark::x));
  EXPECT_GT(marks.front().x, 635);
  EXPECT_LT(marks.front().x, kRightEdge / 2 + 635);
  EXPECT_NEAR(marks.back().x, kRightEdge, 1);
  // The staves begin where the system's first bar line stands.
  for (const auto& lines : Of(Kind::Stave)) {
    if (lines->GetRuler() == layout.GetRulers().front()) {
      EXPECT_EQ(lines->GetRect().left, marks.front().x);
    }
  }
}

}  // namespace
}  // namespace qv::test
