// Free texts: the expansion of the "&" codes, the choice of pages, the drop by the pointer's
// displacement kept on the paper, the placing on the current page, and the measuring of the
// expanded text.

#include "qvcore/symbols/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcore/model/iundo.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/songsettings.h"
#include "support/fixedtextmetrics.h"
#include "support/handmadepage.h"
#include "support/recordingrenderer.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;

class TextTest : public PageTest {
 protected:
  // Members are initialised before this body runs, so pageSize already holds an object when its
  // raw pointer goes into the context. The paper size is the limit the drop test clamps to, and a
  // first page number of 1 makes "&p" equal to the current page.
  TextTest() {
    undoManager.Enable(true);
    context.pageSize = pageSize.get();
    pageSize->SetPaperSize({10500, 14850});
    context.currentPage = 1;
    song->GetSettings().startPageNumber = 1;
  }

  // With filed set, the text goes into the song and NextOperation closes that step, which keeps
  // the adding apart from what the test does next. With filed false the text stays outside the
  // song, as the orphan and placing tests need.
  std::shared_ptr<Text> Make(const std::string& text, geom::Point<int> where = {100, 200},
                             int onPages = onpages::kAllPages, bool filed = true) {
    auto made =
        std::make_shared<Text>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                               where, onPages, text, SharedFont{}, alignment::kLeft);
    if (filed) {
      song->AddToList(made);
      song->NextOperation();
    }
    return made;
  }

  [[nodiscard]] std::string UndoName() const { return undoManager.GetUndo().GetUndoName(); }
  // Compared before and after a refused drop, where the name of the last entry could not show that
  // nothing was added.
  [[nodiscard]] std::uint64_t UndoCount() const { return undoManager.GetUndo().UndoCount(); }

  FixedTextMetrics metrics;
  std::shared_ptr<PageSize> pageSize = PageSize::Create();
  RecordingRenderer renderer;
};

TEST_F(TextTest, ExpandFieldsReplacesEachCodeInTurn) {
  context.songTitle = "Gloria";
  context.composer = "Anon";
  context.userString1 = "one";
  context.userString2 = "two";
  context.userString3 = "three";
  context.copyright = "(c) 2026";
  context.songFileName = "/music/gloria.qvw";
  context.currentPage = 2;
  struct Row {
    const char* text;
    const char* expanded;
  };
  // Letter codes work in either case. "&P" is the current page again, not a total, hence "2 of 2".
  // In "&&t" the first "&" is no escape: it stays and the "&t" after it is replaced. Unknown codes
  // and a lone "&" pass through unchanged.
  for (const Row& row :
       {Row{"&t by &C", "Gloria by Anon"}, Row{"&T &c", "Gloria Anon"},
        Row{"&1/&2/&3", "one/two/three"}, Row{"&f &F", "/music/gloria.qvw /music/gloria.qvw"},
        Row{"&y &Y", "(c) 2026 (c) 2026"}, Row{"Page &p of &P", "Page 2 of 2"},
        Row{"&&t", "&Gloria"}, Row{"&x & &", "&x & &"}, Row{"", ""}}) {
    SCOPED_TRACE(row.text);
    // The text to expand is the argument, so the object's own empty text plays no part.
    EXPECT_EQ(Make("")->ExpandFields(row.text), row.expanded);
  }
}

TEST_F(TextTest, PageNumberCountsFromTheSongsFirstPageNumber) {
  // Page 2 of a song that starts at 5 is 5 + 2 - 1 = 6.
  song->GetSettings().startPageNumber = 5;
  context.currentPage = 2;
  EXPECT_EQ(Make("")->ExpandFields("&p"), "6");
  // This text is kept out of the song's list and both references to the song are reset, so no
  // first page number can be read. The result is then the current page itself, as if the song
  // began at 1.
  auto orphan = Make("", {0, 0}, 0, false);
  song.reset();
  context.song.reset();
  EXPECT_EQ(orphan->ExpandFields("&p"), "2");
}

TEST_F(TextTest, CodesBroughtInByAReplacementAreReplacedOnlyWhenTheirTurnComesLater) {
  context.currentPage = 3;
  context.songTitle = "&p";
  EXPECT_EQ(Make("")->ExpandFields("&t"), "3");
  context.songTitle = "Title";
  context.userString1 = "&t";
  EXPECT_EQ(Make("")->ExpandFields("&1"), "Title");
  context.copyright = "&t";
  EXPECT_EQ(Make("")->ExpandFields("&y"), "&t");
}

TEST_F(TextTest, ExpansionIsCutAt256BytesWithoutSplittingACharacter) {
  auto text = Make("");
  EXPECT_EQ(text->ExpandFields(std::string(300, 'a')), std::string(256, 'a'));
  // "é" takes two bytes and "€" three: a cut inside either steps back before it.
  EXPECT_EQ(text->ExpandFields(std::string(255, 'a') + "é"), std::string(255, 'a'));
  EXPECT_EQ(text->ExpandFields(std::string(254, 'a') + "€"), std::string(254, 'a'));
  // 253 + 3 bytes is exactly 256, so the last character fits and stays.
  EXPECT_EQ(text->ExpandFields(std::string(253, 'a') + "€"), std::string(253, 'a') + "€");
  // The limit applies to the result, not to the four bytes of "&t&t": two titles of 200 bytes make
  // 400, cut to 256.
  context.songTitle = std::string(200, 'b');
  EXPECT_EQ(text->ExpandFields("&t&t").size(), 256U);
}

TEST_F(TextTest, OnPagesChoosesThePagesTheTextShowsOn) {
  struct Row {
    int onPages;
    const char* shown;  // pages 1..6, 'x' where shown
  };
  // 0 shows the text on all pages, a positive number on that page alone, -1 on odd pages, -2 on
  // even ones and -3 on all but the first. The values below -3 tried here show it nowhere.
  for (const Row& row : {Row{0, "xxxxxx"}, Row{-1, "x.x.x."}, Row{-2, ".x.x.x"}, Row{-3, ".xxxxx"},
                         Row{4, "...x.."}, Row{-4, "......"}, Row{-9, "......"}}) {
    SCOPED_TRACE(row.onPages);
    auto text = Make("abc", {100, 200}, row.onPages);
    std::string shown;
    for (int page = 1; page <= 6; ++page) {
      // The page is read when display objects are made, so one text can be asked about six pages
      // in turn.
      context.currentPage = page;
      shown += text->CreateDisplayObjects(Device::Display).empty() ? '.' : 'x';
    }
    EXPECT_EQ(shown, row.shown);
  }
}

TEST_F(TextTest, DisplayObjectHasNoRulerAndNoneStandsAtANegativeCoordinate) {
  const auto objects = Make("", {100, 200})->CreateDisplayObjects(Device::Printer);
  ASSERT_EQ(objects.size(), 1U);  // an empty text is still there to be grabbed
  EXPECT_EQ(objects.front()->GetDisplayType(), DisplayObjectType::Text);
  EXPECT_EQ(objects.front()->GetPosition(), (geom::Point<int>{100, 200}));
  // The empty text has no width but keeps a height of 12 above and 3 below the baseline, as in the
  // extent test. With 10 more on each side, x runs from 90 to 110 and y from 200 - 22 to 200 + 13,
  // which leaves an area to grab.
  EXPECT_EQ(objects.front()->GetRect(), (geom::Rect<int>{90, 178, 110, 213}));
  EXPECT_EQ(objects.front()->GetRuler(), nullptr);
  // Each axis is negative on its own here, so one bad coordinate is enough to drop the object.
  EXPECT_TRUE(Make("abc", {-1, 200})->CreateDisplayObjects(Device::Display).empty());
  EXPECT_TRUE(Make("abc", {100, -1})->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(TextTest, ExtentIsThatOfTheExpandedText) {
  context.songTitle = "Gloria in excelsis";
  auto text = Make("&t");
  text->SetAlignment(alignment::kCentred);
  // The title has 18 characters, each 1 wide in these metrics, so centring gives -9 to 9.
  // Measuring the unexpanded "&t" would give a width of only 2.
  EXPECT_EQ(text->GetTextExtent(), (geom::Rect<int>{-9, -12, 9, 3}));
}

TEST_F(TextTest, DropMovesByThePointersDisplacementKeptOnThePaper) {
  struct Row {
    const char* name;
    geom::Point<int> by;
    geom::Point<int> where;
  };
  // The new place is the old one plus the displacement, clamped on each axis: 100 + 30 and 200 -
  // 50 stay as they are, 20100 and 20200 become the paper's 10500 and 14850, and -400 and -700
  // become 0.
  for (const Row& row : {Row{"within the page", {30, -50}, {130, 150}},
                         Row{"past the right and bottom edges", {20000, 20000}, {10500, 14850}},
                         Row{"past the left and top edges", {-500, -900}, {0, 0}}}) {
    SCOPED_TRACE(row.name);
    auto text = Make("abc", {100, 200});
    const geom::Point<int> down{1000, 1000};
    const geom::Point<int> up{down.x + row.by.x, down.y + row.by.y};
    text->Start();
    // The third point is 7 off on purpose: if the move used it instead of the release point, the
    // first row would end at 137, 157. The empty location shows that a text needs neither stave
    // nor tick to land on.
    text->Finish(CursorPos(down, up, {up.x + 7, up.y + 7}, CursorLocation{}));
    EXPECT_EQ(text->GetWhere(), row.where);
    EXPECT_EQ(UndoName(), "Move Text");
    song->Undo();
    EXPECT_EQ(text->GetWhere(), (geom::Point<int>{100, 200}));
    song->Redo();
    EXPECT_EQ(text->GetWhere(), row.where);
  }
}

TEST_F(TextTest, DropThatDoesNotMoveOrWhilePlayingAddsNoUndoEntry) {
  auto text = Make("abc", {100, 200});
  const auto before = UndoCount();
  text->Start();
  text->Finish(CursorPos({5, 5}, {5, 5}, {5, 5}, CursorLocation{}));
  // The second drop does move the pointer, by 45 each way, so only the player status can be what
  // refuses it.
  context.playerStatus = 0;
  text->Start();
  text->Finish(CursorPos({5, 5}, {50, 50}, {50, 50}, CursorLocation{}));
  EXPECT_EQ(text->GetWhere(), (geom::Point<int>{100, 200}));
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(TextTest, PlacingOnPageThreeKeepsItToPageThreeAsOneUndoStep) {
  context.currentPage = 3;
  // Left out of the song, because Incorporate is what files it. It also replaces the placing value
  // by the current page, here 3.
  auto text = Make("&p", {400, 300}, onpages::kPlacingPage, false);
  text->Incorporate(nullptr, 0, 0);
  EXPECT_EQ(text->GetOnPages(), 3);
  ASSERT_EQ(song->GetTextList().size(), 1U);
  EXPECT_EQ(UndoName(), "Add Text");
  song->Undo();
  EXPECT_TRUE(song->GetTextList().empty());
  song->Redo();
  EXPECT_EQ(song->GetTextList().size(), 1U);
}

TEST_F(TextTest, SettersAndPropertiesOfThePlace) {
  auto text = Make("abc", {100, 200});
  const auto properties = text->GetProperties();
  EXPECT_EQ(properties.at("where"), "(100, 200)");
  EXPECT_EQ(properties.at("onPages"), "0");
  // Both setters run inside this one operation, so the single undo below brings back the place and
  // the pages together.
  song->StartNewOperation("Edit Text", kUndoableOperation);
  text->SetWhere({10, 20});
  text->SetOnPages(-2);
  EXPECT_EQ(text->GetProperties().at("onPages"), "-2");
  song->Undo();
  EXPECT_EQ(text->GetWhere(), (geom::Point<int>{100, 200}));
  EXPECT_EQ(text->GetOnPages(), 0);
}

TEST_F(TextTest, RendererDrawsTheExpandedTextAndNothingForAnEmptyOne) {
  context.songTitle = "Gloria";
  Make("")->Draw(renderer, {10, 10}, kNoTick);
  Make("&t")->Draw(renderer, {10, 20}, kNoTick);
  const auto texts = renderer.Of(RecordingRenderer::Call::Text);
  // The empty text adds no drawing call although it has a display object, so front() below is the
  // second text.
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts.front().text, "Gloria");
  EXPECT_EQ(*texts.front().align, graphics::TextAlign::BaselineLeft);
}

}  // namespace
}  // namespace qv::test
