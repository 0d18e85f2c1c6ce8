// Guitar tabs: their grid and title boxes, exact-case look-ups, the undoable switches, moving
// them, and the display that draws the grid in "QVW Guitar Tabs" and the title as text.

#include "qvcore/symbols/guitartab.h"

#include <gtest/gtest.h>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/display/displayguitartab.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/symbols/textmetrics.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Kind = DisplayObjectType;
using Point = geom::Point<int>;
using Rect = geom::Rect<int>;

// The cast is needed because 179 does not fit a signed char. It is the same code as the \xB3 that
// fills the undotted cells in the rows below.
constexpr char kPlain = static_cast<char>(179);

// Sets up a page, two tab definitions and the tab font. The definitions must be in the context
// before a tab looks its name up.
class GuitarTabTest : public SymbolFixture {
 protected:
  GuitarTabTest() {
    BuildPage();
    // A minor: x on the low E, open A, E and high E, dots on D 2, G 2, B 1.
    Define("Am", "A minor", "xo   o", {"\xB3\xB3\xB3\xB3*\xB3", "\xB3\xB3**\xB3\xB3"});
    // The name differs from the first one only in case, so a look-up that ignored case would find
    // the wrong chord.
    Define("AM", "A major", "xo   o", {"\xB3\xB3\xB3\xB3\xB3\xB3", "\xB3\xB3***\xB3"});
    context.guitarTabFont.height = -8;
    context.guitarTabFont.charSet = gdi::SYMBOL_CHARSET;
    context.guitarTabFont.SetFaceName(DisplayGuitarTab::kGridFace);
  }

  void Define(const std::string& name, const std::string& title, const std::string& upper,
              const std::vector<std::string>& rows) {
    // Every definition shares this nut row. With the upper row before it and two mark rows after
    // it, a chord defined here has four rows of six cells.
    auto definition =
        std::make_shared<GuitarTabDefinition>(name, title, upper, "\xD5\xCD\xD1\xD1\xD1\xB8");
    for (const auto& row : rows) definition->AddMarkRow(row);
    context.guitarTabDefinitions.push_back(definition);
  }

  // Adds a tab at tick 480 with both its grid and its title switched on. Pitch 35 puts it on the
  // middle line.
  std::shared_ptr<GuitarTab> AddTab(const std::string& name, int pitch = 35) {
    auto tab = std::make_shared<GuitarTab>(&context, song, &notifier, &undo, std::weak_ptr<Track>{},
                                           stave, 480, pitch, name, true, true, 17);
    song->AddToList(tab);
    return tab;
  }
};

TEST_F(GuitarTabTest, GridBoxAndPitchStepsAtLineGapNine) {
  context.lineGap = 9;
  EXPECT_EQ(AddTab("Am")->GetExtents(), (Rect{-13, -11, 14, 34}));
  const int middle = kRulerTop + 9 * 4;
  // A step is half the line gap in whole pixels, so at gap 9 it is 4 and two steps make 8, not 9.
  EXPECT_EQ(AddTab("Am", 37)->GetY(graphics::OutputDeviceType::Display).value(), middle - 8);
  EXPECT_EQ(AddTab("Am", 33)->GetY(graphics::OutputDeviceType::Display).value(), middle + 8);
}

TEST_F(GuitarTabTest, TitleBoxReachesALineGapBeyondTheText) {
  // Half the width plus a gap goes to each side: 40 / 2 + 10 = 30. The top is the text height plus
  // a gap, 22 above the baseline, and the bottom one gap below it.
  EXPECT_EQ(GuitarTab::NameExtentsOf({40, 12}, 0, 10), (Rect{-30, -22, 30, 10}));
  // An odd width rounds to the left: 41 / 2 is 20, so the left edge is 5 - 20 - 10 = -25, and the
  // full 41 plus two gaps bring the right edge to 36.
  EXPECT_EQ(GuitarTab::NameExtentsOf({41, 12}, 5, 10), (Rect{-25, -22, 36, 10}));
  // Measured as text in the tab font's face, set as text: the title has letters to measure.
  const Rect box = AddTab("Am")->GetNameExtents();
  // More than the two gaps of margin, so the text itself had a width.
  EXPECT_GT(box.right - box.left, 2 * kGap);
  EXPECT_LT(box.top, -kGap);
  EXPECT_EQ(box.bottom, kGap);
  // The tab font is set to the symbol character set in the fixture; the title must not take that
  // over, or its letters would be looked up as symbols.
  EXPECT_NE(GuitarTab::TitleFont(context).charSet, gdi::SYMBOL_CHARSET);
}

TEST_F(GuitarTabTest, NamesMatchTheirDefinitionsExactly) {
  EXPECT_EQ(AddTab("Am")->FindDefinition()->GetTitle(), "A minor");
  EXPECT_EQ(AddTab("AM")->FindDefinition()->GetTitle(), "A major");
  auto unknown = AddTab("am");
  EXPECT_FALSE(unknown->FindDefinition());
  // Measured on "abc" and shown as nothing.
  const TextMeasure abc = TextMetrics::Measure(GuitarTab::TitleFont(context), "abc");
  // A name without a definition still needs a box of some size, so the width and height of "abc"
  // stand in for the title.
  EXPECT_EQ(unknown->GetNameExtents(), GuitarTab::NameExtentsOf({abc.width, abc.height}, 0, kGap));
  const auto shown = unknown->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(shown.size(), 2U);
  for (const auto& object : shown) object->DrawObject(renderer);
  // Both display objects exist for an unknown name, so callers can rely on getting two, but
  // neither draws.
  EXPECT_TRUE(renderer.records.empty());
}

TEST_F(GuitarTabTest, MakesTheGridAndTheTitleAtItsPosition) {
  auto tab = AddTab("Am", 43);
  const auto shown = tab->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(shown.size(), 2U);
  // Pitch 43 is eight steps above the 35 of the middle line, and a step is 5 pixels at the page's
  // gap of 10, so the tab stands 40 higher.
  const Point at{360, kMiddleLine - 5 * 8};
  EXPECT_EQ(shown[0]->GetDisplayType(), Kind::GuitarTab);
  EXPECT_EQ(shown[0]->GetPosition(), at);
  EXPECT_EQ(shown[0]->GetRect(), symboldrawing::Offset(tab->GetExtents(), at));
  EXPECT_EQ(shown[1]->GetDisplayType(), Kind::GuitarTabName);
  EXPECT_EQ(shown[1]->GetRect(), symboldrawing::Offset(tab->GetNameExtents(), at));
  EXPECT_TRUE(AddTab("Am")->CreateDisplayObjects(graphics::OutputDeviceType::Display).size() == 2);
  // Made from a name alone, without a stave or a tick, so there is no position to draw it at.
  auto placed = std::make_shared<GuitarTab>(&context, song, &notifier, &undo, "Am", 17);
  EXPECT_TRUE(placed->CreateDisplayObjects(graphics::OutputDeviceType::Display).empty());
}

TEST_F(GuitarTabTest, GridCellsStandAThirdOfALineGapApart) {
  context.lineGap = 12;  // cells 4 high, columns 5 apart, the first 15 left, font height 6
  auto tab = AddTab("Am");
  const auto shown = tab->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(shown.size(), 2U);
  const Point at = shown[0]->GetPosition();
  shown[0]->DrawObject(renderer);
  const auto cells = renderer.Of(Call::Text);
  // Cells are drawn row by row, so a cell's index is its row times 6 plus its column.
  ASSERT_EQ(cells.size(), 6U * 4U);
  // The upper row a cell below the title's baseline.
  EXPECT_EQ(cells[0].points.front(), (Point{at.x - 15, at.y + 4}));
  EXPECT_EQ(cells[5].points.front(), (Point{at.x + 10, at.y + 4}));
  EXPECT_EQ(cells[6].points.front(), (Point{at.x - 15, at.y + 8}));
  // The last cell: column 5 stands at -15 + 5 * 5 = 10, and the fourth row is four cells of 4
  // below the baseline.
  EXPECT_EQ(cells[23].points.front(), (Point{at.x + 10, at.y + 16}));
  EXPECT_EQ(cells[0].font->faceName, "QVW Guitar Tabs");
  EXPECT_FLOAT_EQ(cells[0].font->size, 6.0F);
  EXPECT_TRUE(cells[0].font->symbolCharset);
  EXPECT_EQ(cells[0].align, graphics::TextAlign::BaselineLeft);
  // The tab file's ASCII marks are drawn through their codes above 0x80.
  EXPECT_EQ(cells[0].text, "\x82");  // x
  EXPECT_EQ(cells[1].text, "\x80");  // o
  EXPECT_EQ(cells[2].text, "\x87");  // blank
  EXPECT_EQ(cells[6].text, "\xD5");  // the nut, as it stands
  EXPECT_EQ(cells[12].text, std::string(1, kPlain));
  // Index 16 is row 2, column 4, where the first mark row of "Am" has its asterisk.
  EXPECT_EQ(cells[16].text, "\x84");  // the dot of the first row
}

TEST_F(GuitarTabTest, TitleIsDrawnAsTextCentredOnItsBaseline) {
  auto tab = AddTab("Am");
  const auto shown = tab->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  shown[1]->DrawObject(renderer);
  const auto texts = renderer.Of(Call::Text);
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts.front().text, "A minor");
  EXPECT_EQ(texts.front().font->faceName, "QVW Guitar Tabs");
  // The title shares its face with the grid, and only this flag makes it come out as letters.
  EXPECT_FALSE(texts.front().font->symbolCharset);
  // The font height is negative, as GDI does for a height without leading, while the renderer
  // wants a positive size, hence the sign change.
  EXPECT_FLOAT_EQ(texts.front().font->size,
                  -static_cast<float>(FontUtils::GetFontHeightFunction()(-8)));
  EXPECT_EQ(texts.front().align, graphics::TextAlign::BaselineCentre);
}

TEST_F(GuitarTabTest, SettingsAndSwitchesDecideWhatIsDrawn) {
  auto tab = AddTab("Am");
  // Makes the display objects anew on each call, so that a changed setting or switch is seen, and
  // counts the texts drawn.
  const auto draw = [&] {
    renderer.records.clear();
    for (const auto& object : tab->CreateDisplayObjects(graphics::OutputDeviceType::Display)) {
      object->DrawObject(renderer);
    }
    return renderer.Of(Call::Text).size();
  };
  // 24 grid cells and one title.
  EXPECT_EQ(draw(), 25U);
  displaySettings.showTabBodies = false;
  EXPECT_EQ(draw(), 1U);
  displaySettings.showTabBodies = true;
  tab->SetShowMatrix(false);
  EXPECT_EQ(draw(), 1U);
  tab->SetShowName(false);
  EXPECT_EQ(draw(), 0U);
  tab->SetShowMatrix(true);
  config->SetBool("Tabs.ShowTabs", false);
  // The grid was switched on again just before, so only the setting keeps its 24 cells away.
  EXPECT_EQ(draw(), 0U);
}

TEST_F(GuitarTabTest, SwitchesAndNameAreUndoableAndSkipUnchangedValues) {
  auto tab = AddTab("Am");
  const auto steps = UndoCount();
  notifier.ClearRecords();
  tab->SetTabName("Am");
  tab->SetShowName(true);
  tab->SetShowMatrix(true);
  // Setting a value that is already there must cost neither an undo snapshot nor a notification.
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_TRUE(notifier.objectEvents.empty());
  song->StartNewOperation("Edit Tab", kUndoableOperation);
  tab->SetTabName("AM");
  tab->SetShowName(false);
  tab->SetShowMatrix(false);
  EXPECT_EQ(tab->GetProperties().at("tabName"), "AM");
  EXPECT_EQ(tab->GetProperties().at("showName"), "0");
  // All three changes belong to one operation, so a single undo takes them back.
  song->Undo();
  EXPECT_EQ(tab->GetTabName(), "Am");
  EXPECT_TRUE(tab->GetShowName());
  EXPECT_TRUE(tab->GetShowMatrix());
  song->Redo();
  EXPECT_EQ(tab->GetTabName(), "AM");
  EXPECT_FALSE(tab->GetShowMatrix());
}

TEST_F(GuitarTabTest, AnOperationAfterAnUndoOrRedoTakesAFreshSnapshot) {
  auto tab = AddTab("Am");
  song->StartNewOperation("Edit Tab", kUndoableOperation);
  tab->SetShowName(false);
  // The tab has already been snapshotted once. If it still counted as saved after this undo, the
  // next operation would skip its snapshot and have nothing to go back to.
  song->Undo();
  song->StartNewOperation("Edit Tab", kUndoableOperation);
  tab->SetTabName("AM");
  tab->SetShowMatrix(false);
  song->Undo();
  EXPECT_EQ(tab->GetTabName(), "Am");
  EXPECT_TRUE(tab->GetShowMatrix());
  EXPECT_TRUE(tab->GetShowName());
  song->Redo();
  song->StartNewOperation("Edit Tab", kUndoableOperation);
  tab->SetShowName(false);
  tab->SetTabName("Am");
  // Has to return to what the redo restored, "AM" with the grid off and the title on, and not to
  // the tab's first state.
  song->Undo();
  EXPECT_EQ(tab->GetTabName(), "AM");
  EXPECT_TRUE(tab->GetShowName());
  EXPECT_FALSE(tab->GetShowMatrix());
}

TEST_F(GuitarTabTest, MovingIsOneUndoStepAndNeedsALiveStave) {
  auto tab = AddTab("Am");
  const auto steps = UndoCount();
  tab->Start();
  tab->Finish(DropAt(960, stave, 40));
  // The move changes the tick and the pitch under one name, and the undo below restores both.
  EXPECT_EQ(UndoName(), "Move Guitar Chord");
  EXPECT_GT(UndoCount(), steps);
  EXPECT_EQ(tab->GetTick(), 960);
  EXPECT_EQ(tab->GetPitch(), 40);
  song->Undo();
  EXPECT_EQ(tab->GetTick(), 480);
  EXPECT_EQ(tab->GetPitch(), 35);
  song->Redo();
  EXPECT_EQ(tab->GetTick(), 960);
  const auto moved = UndoCount();

  tab->Start();
  // A drop without a stave is refused, and so is a move while the player status is 0. Neither may
  // add to the count taken after the redo.
  tab->Finish(DropAt(1440, nullptr));
  context.playerStatus = 0;
  tab->Start();
  tab->Finish(DropAt(1440, stave));
  EXPECT_EQ(tab->GetTick(), 960);
  EXPECT_EQ(UndoCount(), moved);
}

TEST_F(GuitarTabTest, DragShowsTheGridBoxAtThePointer) {
  auto tab = AddTab("Am");
  const auto shown = tab->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  auto surface = gdi::Surface::MakeImage({400, 300}, 96).value();
  gdi::DeviceContext dc(*surface);
  gdi::XorOverlay overlay;
  dc.AttachOverlay(&overlay);
  const CursorPos at = DropAt(960, stave, 35, {460, 150});
  // The first call leaves one rectangle on the overlay, given by two opposite corners of the grid
  // box moved to the pointer. The second call at the same place takes it off again, as drawing
  // twice with XOR does, so each drawing call needs its matching one.
  shown[0]->Drag(dc, false, at, Kind::GuitarTab);
  ASSERT_EQ(overlay.Shapes().size(), 1U);
  const Rect box = symboldrawing::Offset(tab->GetExtents(), {460, 150});
  EXPECT_EQ(overlay.Shapes().front().points,
            (std::vector<Point>{{box.left, box.top}, {box.right, box.bottom}}));
  shown[0]->Drag(dc, false, at, Kind::GuitarTab);
  EXPECT_TRUE(overlay.Shapes().empty());
}

}  // namespace
}  // namespace qv::test
