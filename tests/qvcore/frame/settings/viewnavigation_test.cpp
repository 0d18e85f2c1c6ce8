/*
 * Runs the paging, goto and zoom commands by their ids and checks the current page, the calls made
 * on the page view and the repaints asked for. The page table is real, but its rulers are replaced
 * by a constructor giving 960 ticks to a page, so the page of any tick can be worked out by hand.
 * Tests end the music at a chosen tick, show a starting page, which also clears the records, and
 * then run a command, so that what is recorded comes from the command alone.
 */
#include "qvcore/frame/viewnavigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/songfixture.h"
#include "qvcore/symbols/ipagetext.h"
#include "settingsservices.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

// Lays out a fixed span of ticks per page up to the end of the music.
class SpanRulers final : public IRulerConstructor {
 public:
  // A page that would run past the end of the music is cut there: with the end at 2871, a page
  // starting at 1920 stops at 2871 and not at 2880.
  void ConstructRulers(IQVContext*, INotifier*, graphics::OutputDeviceType, int page, Tick start,
                       const TextMeasureFn&) override {
    pages->SetPage(page, start, std::min(start + kSpan, musicEnd));
  }
  static constexpr Tick kSpan = 960;
  PageDetails* pages = nullptr;
  // Far enough out that page 199, which ends near tick 191040, is still a full page in tests that
  // add no music.
  Tick musicEnd = 1000000;
};

// A free text bound to one page.
class PageText final : public MusicObjectImpl, public IPageText {
 public:
  PageText(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier, IUndoManager* undo,
           int page)
      : MusicObjectImpl(context, std::move(song), notifier, undo, {}, {}, -1, -1, 11,
                        ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false),
        page_(page) {}
  int GetObjectClass() const override { return 300; }
  std::string GetClassName() const override { return "Text"; }
  std::string GetTypeName() const override { return "Text"; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<PageText>(*this); }
  // Undo is left empty because no test here undoes a change to a text.
  void BuildUndoObject() override {}
  void RestoreUndoData(std::shared_ptr<IUndoable>) override {}
  int GetOnPages() const override { return page_; }
  void SetOnPages(int page) override { page_ = page; }

 private:
  int page_;
};

class ViewNavigationTest : public SongTest {
 protected:
  // Rulers and page table need each other: the table takes the rulers' address when it is built,
  // and the way back is closed here, before a page is laid out. The stave has to be in the song
  // before notes are put on it.
  ViewNavigationTest() {
    pageSize.SetPaperSize({10000, 14000});
    pageSize.SetMargins({500, 500, 500, 500});
    context.pageSize = &pageSize;
    context.pageDetails = &pages;
    context.pageWindow = &pageWindow;
    context.stateFactory = &state;
    context.controlFlags = &flags;
    rulers.pages = &pages;
    stave = MakeTestStave("Piano");
    song->AddToList(stave);
    commands.Register(router);
  }

  // Music to the tick: the pages hold 960 ticks each.
  void EndMusicAt(Tick tick) {
    // One past the note, so that the note's own tick still lies inside the last page.
    rulers.musicEnd = tick + 1;
    song->AddToList(MakeNote(tick, 60, stave));
  }
  // Goes through the page table and not through a command, then wipes the records, so that getting
  // to the starting page does not count as a refresh.
  void ShowPage(int page) {
    pages.GotoPage(graphics::OutputDeviceType::Display, page);
    ResetRecords();
  }
  // Markers and dialog warnings are not cleared here; a test that counts them over several runs
  // has to clear them itself.
  void ResetRecords() {
    view.calls.clear();
    pageWindow.invalidations.clear();
    displayList.needsRebuild = false;
  }
  // True for a rebuild of the display list together with exactly one invalidation, passed false. A
  // second repaint makes it false as well.
  bool Refreshed() const {
    return displayList.needsRebuild && pageWindow.invalidations == std::vector<bool>{false};
  }
  void Run(int id) { ASSERT_TRUE(router.Run(id)); }

  Config flagsConfig{nullptr};
  ControlFlags flags{&context, &flagsConfig, [](const std::string&) { return 8; }};
  PageSize pageSize;
  SpanRulers rulers;
  // Declared after the rulers and the flags, since members are built in this order and the table
  // is given the rulers' address.
  PageDetails pages{&context, &notifier, &rulers, [] { return TextMeasureFn{}; }};
  FakePageWindow pageWindow;
  StateFactory state;
  SettingsFakes fakes;
  FakePageView& view = fakes.view;
  Scripted<records::GotoArgs>& gotoDialog = fakes.dialogs.gotoDialog;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
  std::shared_ptr<Stave> stave;
};

constexpr int kGoto = 540, kGotoStart = 541, kGotoEnd = 542, kPageUp = 527, kPageDown = 528,
              kPreviousPage = 6074, kNextPage = 6075;

// The song holds no notes here, yet going from page 3 to 4 works: these two commands are bounded
// by page 1 and page 199 and not by the music. At a bound nothing is refreshed.
TEST_F(ViewNavigationTest, NextAndPreviousPageStayWithinOneAndThePageLimit) {
  struct Case {
    const char* name;
    int command;
    int from;
    int to;
  };
  for (const Case& row :
       {Case{"next", kNextPage, 3, 4}, Case{"next at the limit", kNextPage, 199, 199},
        Case{"previous", kPreviousPage, 3, 2},
        Case{"previous at the first", kPreviousPage, 1, 1}}) {
    SCOPED_TRACE(row.name);
    ShowPage(row.from);
    Run(row.command);
    EXPECT_EQ(context.currentPage, row.to);
    EXPECT_EQ(Refreshed(), row.from != row.to);
  }
}

TEST_F(ViewNavigationTest, PageDownScrollsWhileTheViewMovesAndTurnsThePageAtTheBottom) {
  EndMusicAt(3 * 960 - 10);  // three pages of music
  ShowPage(1);
  // While the view can still scroll, the page is repainted but its content is unchanged, so the
  // display list must not be rebuilt.
  Run(kPageDown);
  EXPECT_EQ(view.calls, std::vector<std::string>{"PageDown"});
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_EQ(pageWindow.invalidations, std::vector<bool>{false});
  EXPECT_FALSE(displayList.needsRebuild);

  view.pageDownMoves = false;
  ResetRecords();
  // The view is asked first, and its failure to move is what turns the page. The new page is then
  // shown from its top, so reading goes on where it left off.
  Run(kPageDown);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"PageDown", "ScrollToTop"}));
  EXPECT_EQ(context.currentPage, 2);
  EXPECT_TRUE(Refreshed());

  // The view still refuses to move, but the last note, at tick 2870, is on page 3 (1920 to 2880),
  // so there is nothing to turn to.
  ShowPage(3);
  Run(kPageDown);
  EXPECT_EQ(view.calls, std::vector<std::string>{"PageDown"});
  EXPECT_EQ(context.currentPage, 3) << "no page after the music";
  EXPECT_TRUE(pageWindow.invalidations.empty());
}

TEST_F(ViewNavigationTest, PageDownTurnsPagesOfMusicBeyondThePageTable) {
  // Tick 288000 falls on page 301, well past page 199, where the next page command stops. Finding
  // out whether a page follows must not lay out the pages up to the end of the music, which the
  // empty page 7 shows.
  EndMusicAt(300 * 960);
  view.pageDownMoves = false;
  ShowPage(5);
  Run(kPageDown);
  EXPECT_EQ(context.currentPage, 6);
  EXPECT_EQ(pages.GetPage(7), PageRange{}) << "turning a page lays out no page after the next";
}

TEST_F(ViewNavigationTest, PageUpTurnsBackAtTheTopAndStopsAtThePageOne) {
  EndMusicAt(3 * 960 - 10);
  view.pageUpMoves = false;
  ShowPage(2);
  Run(kPageUp);
  // The mirror of paging down: the previous page is entered at its bottom.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"PageUp", "ScrollToBottom"}));
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_TRUE(Refreshed());

  ResetRecords();
  Run(kPageUp);
  EXPECT_EQ(view.calls, std::vector<std::string>{"PageUp"});
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_TRUE(pageWindow.invalidations.empty());
}

TEST_F(ViewNavigationTest, GotoTakesPagesAndBarsAndRefusesZeroAndOtherTexts) {
  struct Case {
    const char* name;
    std::optional<records::GotoArgs> answer;
    int page;                      // the current page after it
    std::optional<Tick> markerAt;  // the marker's tick, when it moved
  };
  // A bar number moves the marker and leaves the page alone: bar 3 starts at (3 - 1) x 960 = 1920,
  // on the third page, yet page 1 stays current. A page number changes the page and sets no
  // marker.
  const Case cases[] = {
      {"page 3", records::GotoArgs{"3", true}, 3, {}},
      {"bar 1", records::GotoArgs{"1", false}, 1, 0},
      {"bar 3 in four-four", records::GotoArgs{"3", false}, 1, 2 * 960},
      {"page 0", records::GotoArgs{"0", true}, 1, {}},
      {"bar 000", records::GotoArgs{"000", false}, 1, {}},
      {"empty", records::GotoArgs{"", true}, 1, {}},
      {"not digits", records::GotoArgs{"2x", true}, 1, {}},
      {"beyond 32 bits", records::GotoArgs{"99999999999", true}, 1, {}},
      {"cancelled", std::nullopt, 1, {}},
  };
  EndMusicAt(5 * 960);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ShowPage(1);
    // The rows share one fixture, so markers, script and warnings are reset for each. With the
    // script left null, the row without an answer is a cancelled dialog.
    view.markers.clear();
    gotoDialog.script = nullptr;
    fakes.dialogs.warnings.clear();
    if (row.answer) gotoDialog.Answer(*row.answer);
    Run(kGoto);
    // A number the song has no place for is refused with a word, and the page shown again.
    const bool refused =
        row.answer && !row.answer->text.empty() && row.page == 1 && !row.markerAt.has_value();
    // Page 0, bar 000, "2x" and the number beyond 32 bits are refused with one warning each. Empty
    // text and a cancelled dialog pass silently and refresh nothing.
    EXPECT_EQ(fakes.dialogs.warnings.size(), refused ? 1U : 0U);
    // The dialog opens on the current page written with a leading p, while its page flag is off.
    EXPECT_EQ(gotoDialog.shown.back().text, "p1");
    EXPECT_FALSE(gotoDialog.shown.back().isPage);
    EXPECT_EQ(context.currentPage, row.page);
    const bool moved = row.page != 1 || row.markerAt.has_value();
    EXPECT_EQ(Refreshed(), moved || refused);
    ASSERT_EQ(view.markers.size(), row.markerAt ? 1U : 0U);
    if (row.markerAt) {
      EXPECT_EQ(view.markers[0].tick, *row.markerAt);
      EXPECT_EQ(view.markers[0].pitch, 35);
      EXPECT_EQ(view.markers[0].stave, stave);
    }
  }
}

TEST_F(ViewNavigationTest, GotoBarPutsTheMarkerOnTheCurrentStave) {
  const auto second = MakeTestStave("Bass", 1);
  song->AddToList(second);
  EndMusicAt(960);
  // The marker starts on the second stave, so a command that fell back to the first one would be
  // caught.
  state.GetEditState().markerPosition.stave = second;
  gotoDialog.Answer({"1", false});
  Run(kGoto);
  ASSERT_EQ(view.markers.size(), 1U);
  EXPECT_EQ(view.markers[0].stave, second);
}

TEST_F(ViewNavigationTest, GotoEndShowsTheLaterOfTheMusicEndAndTheLastBoundText) {
  EndMusicAt(3 * 960 - 10);
  ShowPage(1);
  Run(kGotoEnd);
  EXPECT_EQ(context.currentPage, 3);
  EXPECT_EQ(view.calls, std::vector<std::string>{"ScrollToBottom"});
  EXPECT_TRUE(Refreshed());

  // The text is bound to page 5, two pages after the last note, so the larger page number must win
  // over the end of the music.
  song->GetTextList().push_back(
      std::make_shared<PageText>(&context, song, &notifier, &undoManager, 5));
  ShowPage(1);
  Run(kGotoEnd);
  EXPECT_EQ(context.currentPage, 5);
}

TEST_F(ViewNavigationTest, GotoStartShowsPageOneAtItsTop) {
  EndMusicAt(3 * 960 - 10);
  ShowPage(3);
  Run(kGotoStart);
  EXPECT_EQ(context.currentPage, 1);
  EXPECT_EQ(view.calls, std::vector<std::string>{"ScrollToTop"});
  EXPECT_TRUE(Refreshed());
}

TEST_F(ViewNavigationTest, ZoomAndArrowCommandsGoToThePageView) {
  struct Case {
    int command;
    const char* call;
    bool repaints;
  };
  // Zooming repaints once without a rebuild, as the page's content stays the same. For the arrows
  // the command only passes the call on and asks for no repaint itself.
  for (const Case& row : {Case{663, "Zoom100", true}, Case{513, "ZoomOut 4", true},
                          Case{514, "ZoomPageWidth", true}, Case{515, "ZoomPage", true},
                          Case{523, "OnLeftArrow", false}, Case{524, "OnRightArrow", false},
                          Case{525, "OnUpArrow", false}, Case{526, "OnDownArrow", false}}) {
    SCOPED_TRACE(row.call);
    ResetRecords();
    Run(row.command);
    EXPECT_EQ(view.calls, std::vector<std::string>{row.call});
    EXPECT_EQ(pageWindow.invalidations.size(), row.repaints ? 1U : 0U);
    EXPECT_FALSE(displayList.needsRebuild);
  }
}

}  // namespace
}  // namespace qv::test
