// The lyric, text and zoom-in tools on the real song.

#include <gtest/gtest.h>

#include <algorithm>

#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/text.h"
#include "qvcore/tools/toolfixture.h"
#include "qvcore/view/lyrictool.h"

namespace qv::test {
namespace {

// Puts the window's marker behaviour on top of the base fixture and starts each test with no
// recorded topics, so the begin and end counts are exact.
class TextToolsTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Without these hooks a click leaves markerPos as it was and a step right is merely recorded,
    // so a second lyric would have no new tick.
    MarkerAsInTheWindow();
    notifier.ClearRecords();
  }
  // Searches the note, extras and globals lists, then the text list, and returns matches in that
  // order. The key signature list, which State() covers, is left out.
  template <typename Kind>
  std::vector<std::shared_ptr<Kind>> All() const {
    std::vector<std::shared_ptr<Kind>> found;
    for (const auto* list :
         {&song->GetNoteList(), &song->GetExtrasList(), &song->GetGlobalsList()}) {
      for (const auto& [key, object] : *list) {
        if (auto kind = std::dynamic_pointer_cast<Kind>(object)) found.push_back(kind);
      }
    }
    // The text list holds bare objects, not key and object pairs, so it needs its own loop.
    for (const auto& object : song->GetTextList()) {
      if (auto kind = std::dynamic_pointer_cast<Kind>(object)) found.push_back(kind);
    }
    return found;
  }
  // Counts exact matches of topic and value since the records were last cleared.
  int Topics(const std::string& value) const {
    return static_cast<int>(std::ranges::count(
        notifier.topics, std::pair<std::string, std::string>{"LyricTool.EditText", value}));
  }
};

// The marker starts at tick 240 and the scripted step adds 240, so "lo" lands at 480. Moving on
// with EditNext stays within one entry: one begin and one end for two lyrics.
TEST_F(TextToolsTest, LaTabLoEnterGivesTwoLyricsAtConsecutivePositions) {
  const SongState before = State();
  auto tool = Make(13);
  const auto at = PointAt(upper, 240, 28);
  MouseAt(at);
  ASSERT_TRUE(tool->LButtonDown(*dc, at, kMkLeftButton));
  // OnChar takes the whole text so far, not one more character: "l" and then "la" store "la".
  tool->OnChar("l");
  tool->OnChar("la");
  EXPECT_TRUE(static_cast<bool>(window.userCursor)) << "the live preview";
  tool->EditNext();
  tool->OnChar("lo");
  tool->AcceptEdit();
  const auto lyrics = All<Lyric>();
  ASSERT_EQ(lyrics.size(), 2u);
  EXPECT_EQ(lyrics[0]->GetText(), "la");
  EXPECT_EQ(lyrics[0]->GetTick(), 240);
  EXPECT_EQ(lyrics[1]->GetText(), "lo");
  EXPECT_EQ(lyrics[1]->GetTick(), 480);
  EXPECT_EQ(lyrics[0]->GetStave(), upper);
  for (const auto& lyric : lyrics) {
    EXPECT_EQ(lyric->GetAlignment(), alignment::kCentred) << "centred under its note";
  }
  EXPECT_EQ(Topics("begin"), 1);
  EXPECT_EQ(Topics("end"), 1);
  EXPECT_EQ(UndoName(), "Add Lyric");
  // Each lyric is an undo step of its own, so it takes two undos to get back to the start.
  song->Undo();
  song->Undo();
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(NoUndo());
}

// Both ways out close the entry they belong to: two clicks give two begins, and the cancel and the
// empty accept give the two ends.
TEST_F(TextToolsTest, EscAndAnEmptyTextStoreNothing) {
  const SongState before = State();
  auto tool = Make(13);
  const auto at = PointAt(upper, 480, 28);
  MouseAt(at);
  ASSERT_TRUE(tool->LButtonDown(*dc, at, kMkLeftButton));
  tool->OnChar("la");
  tool->CancelEdit();
  EXPECT_FALSE(static_cast<bool>(window.userCursor));
  ASSERT_TRUE(tool->LButtonDown(*dc, at, kMkLeftButton));
  tool->OnChar("x");
  tool->OnChar("");
  EXPECT_FALSE(static_cast<bool>(window.userCursor)) << "no preview of an empty text";
  tool->AcceptEdit();
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Topics("begin"), 2);
  EXPECT_EQ(Topics("end"), 2);
}

// MouseAt is not called here, so the window state holds no mouse position from the page. The tool
// has to refuse the click and announce no entry.
TEST_F(TextToolsTest, AClickWithoutAMarkerStaveStartsNoLyric) {
  auto tool = Make(13);
  EXPECT_FALSE(tool->LButtonDown(*dc, {5, 5}, kMkLeftButton));
  EXPECT_EQ(Topics("begin"), 0);
}

// Unlike the lyric tool, EditNext here stores the text and ends the entry. The state is taken
// before the click because ExpectOneStep compares it with the result of the undo.
TEST_F(TextToolsTest, TheTextToolStoresAPageTextOnTab) {
  const SongState before = State();
  auto tool = Make(14);
  const geom::Point<int> at{2000, 800};
  ASSERT_TRUE(tool->LButtonDown(*dc, at, kMkLeftButton));
  tool->OnChar("Allegro");
  tool->EditNext();
  const auto texts = All<Text>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->GetText(), "Allegro");
  EXPECT_EQ(Topics("end"), 1);
  ExpectOneStep(before, "Add Text");
}

using LyricEntryEnd = TextToolsTest;

TEST_F(LyricEntryEnd, LeavingTheToolEndsAnEntryThatLostItsObject) {
  auto tool = Make(13);
  const auto at = PointAt(upper, 240, 28);
  MouseAt(at);
  ASSERT_TRUE(tool->LButtonDown(*dc, at, kMkLeftButton));
  tool->OnChar("la");
  // Tab past the last position: "la" is stored and no new lyric can start.
  window.stepRight = [this] { window.state.markerPos = CursorLocation{}; };
  tool->EditNext();
  EXPECT_EQ(All<Lyric>().size(), 1u);
  EXPECT_EQ(Topics("end"), 0) << "still entering";
  // Nothing else happens between the two checks of "end", so the announcement has to come from
  // letting go of the tool.
  tool.reset();
  EXPECT_EQ(Topics("begin"), 1);
  EXPECT_EQ(Topics("end"), 1) << "the status line's field goes with the tool";
}

TEST_F(TextToolsTest, TheZoomToolClicksDragsAndIgnoresALine) {
  auto tool = Make(12);
  const geom::Point<int> from{1000, 1000};
  tool->LButtonDown(*dc, from, kMkLeftButton);
  tool->LButtonUp(*dc, from, 0);
  // Press and release at one point count as a click, which zooms in by 4 and opens no zoom window.
  EXPECT_EQ(window.zoomIns, std::vector<int>{4});
  // A horizontal line has no height: nothing.
  tool->LButtonDown(*dc, from, kMkLeftButton);
  tool->MouseMove(*dc, {3000, 1000}, kMkLeftButton);
  EXPECT_TRUE(tool->IsDragging());
  tool->LButtonUp(*dc, {3000, 1000}, 0);
  EXPECT_TRUE(window.zoomWindows.empty());
  EXPECT_EQ(window.zoomIns.size(), 1u);
  // The last corner drawn counts, not the release point.
  tool->LButtonDown(*dc, from, kMkLeftButton);
  tool->MouseMove(*dc, {3000, 2500}, kMkLeftButton);
  tool->LButtonUp(*dc, {3100, 2600}, 0);
  ASSERT_EQ(window.zoomWindows.size(), 1u);
  EXPECT_EQ(window.zoomWindows[0], (geom::Rect<int>{1000, 1000, 3000, 2500}));
  // The right button during a drag drops it.
  tool->LButtonDown(*dc, from, kMkLeftButton);
  tool->MouseMove(*dc, {3000, 2500}, kMkLeftButton);
  tool->RButtonDown(*dc, {3000, 2500}, kMkLeftButton | kMkRightButton);
  EXPECT_FALSE(tool->IsDragging());
  EXPECT_EQ(window.zoomWindows.size(), 1u);
  // Captures go up on SetCapture and down on ReleaseCapture, so zero after four presses means that
  // each gesture gave the mouse back, the dropped one included.
  EXPECT_EQ(window.captures, 0);
}

}  // namespace
}  // namespace qv::test
