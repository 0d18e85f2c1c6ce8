/*
 * Checks how pages of music are laid out on demand, kept and looked up by tick, with a fake ruler
 * builder behind the page table. The table asks the builder for a page, and the builder answers by
 * calling SetPage on that same table, so its record shows which pages were laid out anew and which
 * were reused. The staves decide how many pages repeat one span of ticks; the builder's spans and
 * the end of the music decide where pages end.
 */
#include "qvcore/model/pagedetails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/pagesize.h"
#include "songfixture.h"

namespace qv::test {
namespace {

// Lays out `span` ticks per page until the music ends; later pages add no time.
class FakeRulerConstructor final : public IRulerConstructor {
 public:
  void ConstructRulers(IQVContext* /*context*/, INotifier* /*notifier*/,
                       graphics::OutputDeviceType device, int page, Tick startTick,
                       const TextMeasureFn& /*measure*/) override {
    laidOut.push_back(page);
    devices.push_back(device);
    const Tick pageSpan = device == graphics::OutputDeviceType::Printer ? printerSpan : span;
    // The end is cut at the music's end, so a page starting there gets an empty span: with music
    // up to 1920, page 3 starts and ends at 1920.
    pages->SetPage(page, startTick, std::min(startTick + pageSpan, musicEnd));
  }

  // Has to be set before the first layout, as ConstructRulers uses it unchecked; the fixture does
  // so in its constructor.
  PageDetails* pages = nullptr;
  Tick span = 960;
  Tick printerSpan = 960;
  Tick musicEnd = 1000000;
  std::vector<int> laidOut;
  std::vector<graphics::OutputDeviceType> devices;
};

class PageDetailsTest : public SongTest {
 protected:
  PageDetailsTest() {
    pageSize.SetPaperSize({1000, 1400});
    pageSize.SetMargins({50, 100, 50, 100});  // 1200 usable
    context.pageSize = &pageSize;
    context.lineGap = 50;
    rulers.pages = &pages;
  }

  // Each stave is 50 × (4 + 4 + 4) = 600 high: two fit on a page, three need two groups.
  void AddStaves(int count, int spaceAround = 4) {
    for (int i = 0; i < count; ++i) {
      song->AddToList(MakeTestStave("Stave " + std::to_string(i), i, spaceAround, spaceAround));
    }
  }

  // Sets the limit after the table has been made, so the table has to pick it up in later calls.
  // The flags live in a member because the context is given only a pointer to them.
  void LimitPagesTo(int limit) {
    flags = std::make_unique<ControlFlags>(&context, &config, [](const std::string&) { return 8; });
    flags->doNotSaveConfig = true;
    flags->maxNumPages = limit;
    context.controlFlags = flags.get();
  }

  static constexpr auto kScreen = graphics::OutputDeviceType::Display;
  PageSize pageSize;
  std::unique_ptr<ControlFlags> flags;
  FakeRulerConstructor rulers;
  PageDetails pages{&context, &notifier, &rulers, [] { return TextMeasureFn{}; }};
};

// Printers and screens show different staves: the pages the screen laid out are never
// taken for the printer's, nor the printer's for the screen's.
TEST_F(PageDetailsTest, AnotherDeviceLaysThePagesOutAfresh) {
  constexpr auto kPrinter = graphics::OutputDeviceType::Printer;
  AddStaves(1);
  // The screen fits 1920 ticks on a page and the printer 960, so tick 3839 is on page 2 of one and
  // page 4 of the other.
  rulers.span = 1920;
  rulers.musicEnd = 3840;
  EXPECT_EQ(pages.PageForTick(kScreen, 3839), 2);
  rulers.devices.clear();
  EXPECT_EQ(pages.PageForTick(kPrinter, 3839), 4);
  EXPECT_EQ(rulers.devices, std::vector<graphics::OutputDeviceType>(4, kPrinter));
  EXPECT_EQ(pages.LastPageForTick(kPrinter, 3839), 4);
  EXPECT_EQ(pages.GotoPage(kScreen, 1), 2);
  EXPECT_EQ(pages.GetPage(1), (PageRange{0, 1920}));
}

// Three staves need two groups, so pages 1 and 2 both span 0 to 960, and pages 3 and 4 both span
// 960 to 1920. PageForTick gives the first page of such a pair, LastPageForTick the second.
TEST_F(PageDetailsTest, TheLastPageOfATickTakesTheOtherStaveGroupsOfItsBars) {
  AddStaves(3);
  rulers.musicEnd = 1920;
  EXPECT_EQ(pages.PageForTick(kScreen, 1919), 3);
  EXPECT_EQ(pages.LastPageForTick(kScreen, 1919), 4);
}

TEST_F(PageDetailsTest, TwoStaveGroupsShowEachSpanOnTwoPages) {
  AddStaves(3);
  context.currentPage = 7;

  // The result is the page after the one asked for; the page itself goes into the context.
  EXPECT_EQ(pages.GotoPage(kScreen, 3), 4);
  EXPECT_EQ(pages.GetPage(1), (PageRange{0, 960}));
  EXPECT_EQ(pages.GetPage(2), (PageRange{0, 960}));
  EXPECT_EQ(pages.GetPage(3), (PageRange{960, 1920}));
  EXPECT_EQ(context.currentPage, 3);

  EXPECT_EQ(pages.PageForTick(kScreen, 500), 1);
  EXPECT_EQ(pages.PageForTick(kScreen, 1000), 3);
  // Tick 2000 lies in the third span, 1920 to 2880, which starts on page 5. The search goes past
  // page 3 yet leaves the current page alone.
  EXPECT_EQ(pages.PageForTick(kScreen, 2000), 5);
  EXPECT_EQ(context.currentPage, 3);
}

TEST_F(PageDetailsTest, GotoPageReusesValidPagesAndRedoesOnlyInvalidOnes) {
  AddStaves(1);
  ASSERT_EQ(pages.GotoPage(kScreen, 3), 4);
  EXPECT_EQ(rulers.laidOut, (std::vector<int>{1, 2, 3}));

  rulers.laidOut.clear();
  EXPECT_EQ(pages.GotoPage(kScreen, 3), 4);
  EXPECT_TRUE(rulers.laidOut.empty());

  // A span of no length counts as not laid out. Page 2 is redone from 960 to 1920 as before, so
  // page 3 still follows on and is kept.
  pages.SetPage(2, 5, 5);
  EXPECT_EQ(pages.GotoPage(kScreen, 3), 4);
  EXPECT_EQ(rulers.laidOut, (std::vector<int>{2}));
}

// A walk takes up the pages it checked before only while they stand as it found them.
TEST_F(PageDetailsTest, AWalkLaysOutAgainThePagesThatNoLongerFollowOn) {
  // With page 1 cut to end at 500, page 2 runs from 500 to 1460 and page 3 has to follow it, so
  // both are redone. With a second stave group, page 2 repeats 0 to 960 and page 3 moves back to
  // start at 960.
  struct Row {
    const char* name;
    std::function<void()> change;
    std::vector<int> laidOut;
    PageRange second;
  };
  // The stave group comes last: the rows share the song.
  const std::vector<Row> rows = {
      {"nothing changed", [] {}, {}, {960, 1920}},
      {"the first page ends elsewhere", [this] { pages.SetPage(1, 0, 500); }, {2, 3}, {500, 1460}},
      {"the pages after the first cleared",
       [this] { pages.InvalidateFrom(1); },
       {2, 3},
       {960, 1920}},
      {"a second stave group repeats the first page's span",
       [this] { AddStaves(2); },
       {2, 3},
       {0, 960}},
  };
  AddStaves(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Drops what the previous row left in the table, so the first walk lays out pages 1 to 3
    // again.
    pages.InvalidateFrom(0);
    ASSERT_EQ(pages.GotoPage(kScreen, 3), 4);
    row.change();
    rulers.laidOut.clear();
    EXPECT_EQ(pages.GotoPage(kScreen, 3), 4);
    EXPECT_EQ(rulers.laidOut, row.laidOut);
    EXPECT_EQ(pages.GetPage(2), row.second);
    EXPECT_EQ(context.currentPage, 3);
  }
}

// The music ends with page 2, so page 3 is empty and never counts as laid out, while pages 1 and 2
// are reused.
TEST_F(PageDetailsTest, APageThatAddsNoTimeIsLaidOutOnEveryWalk) {
  AddStaves(1);
  rulers.musicEnd = 1920;
  ASSERT_EQ(pages.GotoPage(kScreen, 3), 4);
  rulers.laidOut.clear();
  EXPECT_EQ(pages.GotoPage(kScreen, 3), 4);
  EXPECT_EQ(pages.GotoPage(kScreen, 3), 4);
  EXPECT_EQ(rulers.laidOut, (std::vector<int>{3, 3}));
}

TEST_F(PageDetailsTest, RequestedPageIsClampedToTheTable) {
  AddStaves(1);
  LimitPagesTo(5);
  struct Row {
    const char* name;
    int page;
    int expected;
    int lastLaidOut;
  };
  const std::vector<Row> rows = {
      {"page 0 lays out page 1", 0, 2, 1},
      {"negative page lays out page 1", -4, 2, 1},
      {"above the limit stops at the limit", 9, 6, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this the second row would find page 1 still valid and lay nothing out, and back() on
    // an empty vector is undefined.
    pages.InvalidateFrom(0);
    rulers.laidOut.clear();
    EXPECT_EQ(pages.GotoPage(kScreen, row.page), row.expected);
    EXPECT_EQ(rulers.laidOut.back(), row.lastLaidOut);
  }
}

// With a limit of 5 the table takes pages 0 to 5, so -1 and 6 are dropped. Page 0 outlives
// InvalidateFrom(0), which clears the pages after the given one.
TEST_F(PageDetailsTest, PagesOutsideTheTableReadAsEmptyAndAreNotStored) {
  LimitPagesTo(5);
  pages.SetPage(0, 1, 2);
  pages.SetPage(3, 10, 20);
  pages.SetPage(-1, 10, 20);
  pages.SetPage(6, 10, 20);
  EXPECT_EQ(pages.GetPage(-1), PageRange{});
  EXPECT_EQ(pages.GetPage(6), PageRange{});

  pages.InvalidateFrom(0);
  EXPECT_EQ(pages.GetPage(0), (PageRange{1, 2}));
  EXPECT_EQ(pages.GetPage(3), PageRange{});
}

// The table starts with 200 records, so page 250 fits only if it grows once the limit of 300 is
// known.
TEST_F(PageDetailsTest, RaisingTheLimitLaterGrowsTheTable) {
  LimitPagesTo(300);
  pages.SetPage(250, 10, 20);
  EXPECT_EQ(pages.GetPage(250), (PageRange{10, 20}));
}

TEST_F(PageDetailsTest, NothingIsLaidOutWhenAStaveIsTallerThanThePage) {
  song->AddToList(MakeTestStave("Tall", 0, 20, 20));  // 50 × 44 = 2200 > 1200
  song->AddToList(MakeTestStave("Short", 1));
  EXPECT_EQ(pages.GotoPage(kScreen, 2), 0);
  EXPECT_TRUE(rulers.laidOut.empty());
  EXPECT_EQ(pages.PageForTick(kScreen, 0), 1);
  EXPECT_EQ(pages.PageForTick(kScreen, 5000), 1);
}

// Page 2 ends at 1500 and page 3 would be empty, so tick 5000 falls back to page 2.
TEST_F(PageDetailsTest, TickPastTheMusicGivesTheLastPageThatAddsTime) {
  AddStaves(1);
  rulers.musicEnd = 1500;
  EXPECT_EQ(pages.PageForTick(kScreen, 1200), 2);
  EXPECT_EQ(pages.PageForTick(kScreen, 5000), 2);
}

// Three pages of 960 ticks reach 2880, so tick 5000 is not found and the answer is -1, not the
// last page. Without a bound the search goes on to page 6, which spans 4800 to 5760.
TEST_F(PageDetailsTest, ASearchWithALastPageLaysOutNothingAfterIt) {
  AddStaves(1);
  EXPECT_EQ(pages.PageForTick(kScreen, 5000, 3), -1);
  EXPECT_EQ(rulers.laidOut, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pages.PageForTick(kScreen, 2000, 3), 3);
  EXPECT_EQ(pages.PageForTick(kScreen, 5000), 6);
}

TEST_F(PageDetailsTest, TextFormsOfTheTableAndThePageSize) {
  const std::string text = pages.ToString();
  const std::string record = "startTick 0 endTick 0 isDirty false";
  std::string expected = record;
  for (int i = 1; i < 200; ++i) expected += ", " + record;
  EXPECT_EQ(text, expected);
  EXPECT_EQ(pageSize.ToString(),
            "paperSizeAsUnitMM (1000, 1400) MmrginsAsUnitMM (50, 100, 50, 100)");
}

}  // namespace
}  // namespace qv::test
