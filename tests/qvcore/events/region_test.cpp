// Regions: the kind table (codes, names, display kinds and classes), the minimum span, the
// layout on one system, split over two and past the page, the shapes each kind draws, and
// moving and stretching with the mouse, undone and redone.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displaycrescendoregion.h"
#include "qvcore/display/displaydecrescendoregion.h"
#include "qvcore/display/displayhighoctaveregion.h"
#include "qvcore/display/displaylowoctaveregion.h"
#include "qvcore/display/displaymultibarrestregion.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/display/displaypedalregion.h"
#include "qvcore/display/displaypedalupregion.h"
#include "qvcore/display/displayrepeatcontinue.h"
#include "qvcore/display/displayrepeatregion.h"
#include "qvcore/events/numberedregion.h"
#include "qvcore/events/regionfactory.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"
#include "support/recordingrenderer.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Rect = geom::Rect<int>;
using Point = geom::Point<int>;
using Call = RecordingRenderer::Call;

// Takes regions through creation, layout, drawing and dragging on a hand-made page. The fixture
// points the page context at its own display settings and flags, so a test can change a setting
// and the next draw sees it. Add puts a region into the song, Shown reduces its laid-out parts to
// values that can be compared, and DragTo plays Start, Drag and Finish in that order. The drawing
// tests bypass layout: they build a display object from a chosen rectangle and compare what a
// recording renderer received.
constexpr int kMiddleLinePitch = 41;  // B4: the treble stave's middle line
constexpr int kMargin = 1110;         // paper width 1200 less the right margin 90

// Instantiated per display class and stored in the table as a plain function pointer, so a row can
// carry its own type check. A null object gives false, and a class derived from Display would pass
// as well.
template <typename Display>
bool MadeAs(const std::shared_ptr<IDisplayable>& display) {
  return std::dynamic_pointer_cast<Display>(display) != nullptr;
}

// The four display kinds of a region are consecutive numbers, so one number describes them:
// firstKind is the whole region, and the next three are its first part, its last part and its end
// handle. For the crescendo, 2129 gives 2129 to 2132. numbered tells whether numberToShow must
// appear among the properties.
struct KindRow {
  const char* name;
  int code;
  int objectClass;
  const char* className;
  const char* typeName;
  int firstKind;
  bool numbered;
  bool (*madeAs)(const std::shared_ptr<IDisplayable>&);
};

// Rows run in order of code, not of firstKind. The nine blocks of four display kinds must not
// overlap; together they fill 2113 to 2148 without a gap.
constexpr KindRow kKinds[] = {
    {"pedal", 41, 307, "PedalRegion", "Low Pedal", 2137, false, &MadeAs<DisplayPedalRegion>},
    {"crescendo", 42, 272, "CrescendoRegion", "Crescendo", 2129, false,
     &MadeAs<DisplayCrescendoRegion>},
    {"decrescendo", 43, 273, "DecrescendoRegion", "Descrescendo", 2133, false,
     &MadeAs<DisplayDecrescendoRegion>},
    {"low octave", 44, 289, "LowOctaveRegion", "Low Octave", 2113, false,
     &MadeAs<DisplayLowOctaveRegion>},
    {"high octave", 45, 284, "HighOctaveRegion", "High Octave", 2117, false,
     &MadeAs<DisplayHighOctaveRegion>},
    {"repeat", 46, 315, "RepeatRegion", "Repeat", 2125, true, &MadeAs<DisplayRepeatRegion>},
    {"repeat continue", 47, 314, "RepeatContinue", "Repeat Continue", 2121, true,
     &MadeAs<DisplayRepeatContinue>},
    {"pedal up", 48, 308, "PedalUpRegion", "High Pedal", 2141, false,
     &MadeAs<DisplayPedalUpRegion>},
    {"multi-bar rest", 72, 294, "MultiBarRestRegion", "Multibar Rest", 2145, true,
     &MadeAs<DisplayMultiBarRestRegion>},
};

// The context holds plain pointers to display, flags and the page, so these members have to
// outlive whatever a test lays out or draws through it. Taking their addresses in the constructor
// body is fine although they are declared last, because members are built before the body runs.
class RegionTest : public PageTest {
 protected:
  RegionTest() : page(PageSize::Create()) {
    context.displaySettings = &display;
    context.controlFlags = &flags;
    context.pageSize = page.get();
    // The width and the right margin fix where a region that reaches the end of its system stops:
    // 1200 - 90 = 1110, which is kMargin. Change them together.
    page->SetPaperSize({1200, 2000});
    page->SetMargins({90, 90, 90, 90});
    // The expected end ticks 576 (480 + 96) and 1056 (960 + 96) in the tests below depend on this
    // value.
    display.minimumRegionSpan = 96;
    for (auto* thickness :
         {&display.crescendoLineThickness, &display.diminuendoLineThickness,
          &display.pedalRegionLineThickness, &display.octaveRegionLineThickness,
          &display.repeatRegionLineThickness, &display.repeatContinueLineThickness}) {
      *thickness = 2;
    }
    display.crescendoGap = 20;
    display.diminuendoGap = 20;
    first = AddFirstSystem();  // [0, 1920) at top 100
  }

  // The region is placed on the upper stave, which the printing test relies on. The number is
  // handed over for unnumbered kinds too. Tests that compare undo counts take their first count
  // after this call, so that adding the region is not part of what they measure.
  std::shared_ptr<RegionImpl> Add(int code, Tick tick, Tick end, int number = 0,
                                  int pitch = kMiddleLinePitch) {
    auto region = MakeRegion(
        code, {&context, song, &notifier, &undoManager, {}, upper, tick, end, pitch, number});
    song->AddToList(region);
    return region;
  }
  // The second system [1920, 3840) at top 400 and, when asked, a third [3840, 5760) at 700.
  std::shared_ptr<Ruler> AddSystem(int top, Tick start) {
    std::vector<RuleMark> marks;
    // Only the ticks are shifted; the x positions stay those of the first system. Tick 2400 on a
    // system starting at 1920 therefore sits at the same x as tick 480 on the first, x 400.
    for (const RuleMark& mark : TwoBarMarks())
      marks.push_back({mark.x, mark.tick + start, mark.type});
    auto ruler = MakeRuler(top, top + 240, start, start + 1920, marks);
    layout.AddRuler(ruler);
    return ruler;
  }
  struct Made {
    Kind kind;
    Point at;
    Rect rect;
    // Memberwise equality is what lets whole vectors of parts be compared in one expectation, so
    // the order of the parts counts as well.
    bool operator==(const Made&) const = default;
  };
  // Keeps kind, position and rectangle of each part and drops the rest. The ruler a part belongs
  // to is not included and has to be checked separately.
  static std::vector<Made> Shown(RegionImpl& region, Device device = Device::Display) {
    std::vector<Made> made;
    for (const auto& part : region.CreateDisplayObjects(device)) {
      made.push_back({part->GetDisplayType(), part->GetPosition(), part->GetRect()});
    }
    return made;
  }
  // The three points are left at zero because a region drag is judged here by its tick, ruler and
  // pitch. Display pitch 35 is the middle line, 6 below the region pitch 41, so the default asks
  // for no vertical move.
  CursorPos At(Tick tick, const std::shared_ptr<Ruler>& ruler, int displayPitch = 35) const {
    return {{}, {}, {0, 0}, CursorLocation(tick, ruler, upper, displayPitch)};
  }
  // A whole drag of the part of the given kind, as the pointer tool does it.
  void DragTo(RegionImpl& region, Kind kind, const CursorPos& position) {
    // The order matters: Finish is not told which part was dragged, so the region must still know
    // it from the kind given to Drag.
    region.Start();
    auto surface = gdi::Surface::MakeImage({200, 200}, 96);
    // A failed ASSERT leaves only this helper, not the calling test, and then neither Drag nor
    // Finish runs.
    ASSERT_TRUE(surface.has_value());
    {
      // The inner block ends the device context before Finish runs and before the surface it draws
      // on is destroyed.
      gdi::DeviceContext dc(**surface);
      region.Drag(dc, false, position, kind);
    }
    region.Finish(position);
  }
  std::string UndoName() const { return undoManager.GetUndo().GetUndoName(); }

  records::DisplaySettings display;
  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  std::shared_ptr<PageSize> page;
  std::shared_ptr<Ruler> first;
};

TEST_F(RegionTest, EachKindHasItsCodesNamesDisplayKindsAndDisplayClass) {
  for (const KindRow& row : kKinds) {
    SCOPED_TRACE(row.name);
    // The number 3 goes to each kind, so the property check further down shows that unnumbered
    // kinds do not list it.
    auto region = Add(row.code, 240, 720, 3);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetObjectType(), row.code);
    EXPECT_EQ(region->GetObjectClass(), row.objectClass);
    EXPECT_EQ(region->GetClassName(), row.className);
    EXPECT_EQ(region->GetTypeName(), row.typeName);
    // The order here must be whole, first part, last part, end handle, since each entry is
    // compared with firstKind plus its index.
    const std::vector<Kind> kinds{
        region->GetRegionDisplayType(), region->GetRegionStartDisplayType(),
        region->GetRegionEndDisplayType(), region->GetRegionToDisplayType()};
    for (int part = 0; part < 4; ++part) {
      EXPECT_EQ(static_cast<int>(kinds[part]), row.firstKind + part);
      EXPECT_TRUE(IsMainDisplayType(kinds[part]));
      EXPECT_TRUE(row.madeAs(MakeDisplayObject({}, {}, region, kinds[part], nullptr, kNoTick)));
      // Only the whole region's kind answers to IsRegionDisplayType; the parts and the handle do
      // not, even though they belong to the same region.
      EXPECT_EQ(region->IsRegionDisplayType(kinds[part]), part == 0);
    }
    // The copy must keep its concrete class and its end tick, not just the base part of the
    // region.
    auto clone = std::dynamic_pointer_cast<RegionImpl>(region->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetClassName(), row.className);
    EXPECT_EQ(clone->GetRegionEndTick(), 720);
    const auto properties = region->GetProperties();
    EXPECT_EQ(properties.at("endTick"), "720");
    EXPECT_EQ(properties.contains("numberToShow"), row.numbered);
    if (row.numbered) {
      EXPECT_EQ(properties.at("numberToShow"), "3");
    }
  }
  // 40 and 49 are the neighbours of the unbroken run 41 to 48; an unknown code gives null rather
  // than a default kind.
  EXPECT_EQ(MakeRegion(40, {}), nullptr);
  EXPECT_EQ(MakeRegion(49, {}), nullptr);
}

TEST_F(RegionTest, SettersKeepTheMinimumSpanAndTheRawMoveRecordsNothing) {
  auto region = Add(42, 480, 528);  // 48 long: held until a setter runs
  EXPECT_EQ(region->GetRegionEndTick(), 528);
  // The three setters below share this one operation, which is why a single Undo later takes all
  // of them back.
  song->StartNewOperation("Stretch", kUndoableOperation);
  // 490 would leave a span of 10, so the end is pushed to 480 + 96 = 576. An end before the start,
  // as in the next call, lands on the same tick.
  region->SetEndTick(490);
  EXPECT_EQ(region->GetRegionEndTick(), 576);
  region->SetEndTick(100);  // before the start
  EXPECT_EQ(region->GetRegionEndTick(), 576);
  // The old end 576 would now lie before the start; the end has to come out at 960 + 96 = 1056.
  region->SetTick(960);
  EXPECT_EQ(region->GetTick(), 960);
  EXPECT_EQ(region->GetRegionEndTick(), 1056);
  // Undo restores the stored ticks as they were, so the span of 48 comes back although it is below
  // the minimum that the setters keep.
  song->Undo();
  EXPECT_EQ(region->GetTick(), 480);
  EXPECT_EQ(region->GetRegionEndTick(), 528);

  auto raw = Add(43, 480, 960);
  const auto undoSteps = undoManager.GetUndo().UndoCount();
  // The raw move shifts both ends by the same 240 ticks, from 480 to 960 down to 240 to 720, and
  // leaves the undo count alone.
  raw->SetTickRaw(240);
  EXPECT_EQ(raw->GetTick(), 240);
  EXPECT_EQ(raw->GetRegionEndTick(), 720);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), undoSteps);
}

// Marks of the first system: 240 at x 300, 720 at 500, 960 at the bar line 620; gap 10 so
// the insets are 2 and the rectangles reach one gap beyond them.
TEST_F(RegionTest, OneSystemGivesTheWholeRegionAndAnEmptyEndHandle) {
  struct Case {
    const char* name;
    Tick tick;
    Tick end;
    int left;
    int right;
  };
  // In the first row the marks at 300 and 500 are drawn in by 2 on each side, giving 302 and 498.
  // Tick 1920 is already outside the system's half-open range, yet an end there must still close
  // at the margin, just as 1919 does.
  const Case cases[] = {
      {"between divisions", 240, 720, 302, 498},
      {"from a bar line", 960, 1440, 622, 898},
      {"to the last tick of the system", 240, 1919, 302, kMargin - 2},
      {"to the closing bar line", 240, 1920, 302, kMargin - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto region = Add(42, c.tick, c.end);
    EXPECT_EQ(Shown(*region),
              (std::vector<Made>{
                  {Kind::CrescendoRegion, {c.left, 160}, {c.left - 10, 140, c.right + 10, 180}},
                  {Kind::CrescendoRegionTo, {c.right, 160}, {c.right, 160, c.right, 160}}}));
  }
}

TEST_F(RegionTest, SplitRegionHasAFirstPartToTheMarginAndALastPartOnTheLaterSystem) {
  AddSystem(400, 1920);
  auto third = AddSystem(700, 3840);
  // The later system's left x is that of its first tick at its rightmost mark (after clef,
  // key and time signature: x 200).
  auto region = Add(46, 960, 2400, 1);
  EXPECT_EQ(Shown(*region),
            (std::vector<Made>{{Kind::RepeatRegionStart, {622, 160}, {612, 140, kMargin + 10, 180}},
                               {Kind::RepeatRegionEnd, {398, 460}, {190, 440, 408, 480}}}));
  // Two systems on: still two parts, none on the system between.
  auto longer = Add(72, 960, 4320, 12);
  EXPECT_EQ(
      Shown(*longer),
      (std::vector<Made>{{Kind::MultiBarRestRegionStart, {622, 160}, {612, 140, kMargin + 10, 180}},
                         {Kind::MultiBarRestRegionEnd, {398, 760}, {190, 740, 408, 780}}}));
  // Shown carries no ruler, so the link from the last part to the third system is checked on the
  // object itself.
  EXPECT_EQ(longer->CreateDisplayObjects(Device::Display)[1]->GetRuler(), third);
}

TEST_F(RegionTest, ARegionRunningPastThePageHasOnlyItsFirstPart) {
  // No system holds tick 9000, so there is nowhere to put a last part, but the first part still
  // runs out to the margin.
  auto region = Add(44, 960, 9000);
  EXPECT_EQ(
      Shown(*region),
      (std::vector<Made>{{Kind::LowOctaveRegionStart, {622, 160}, {612, 140, kMargin + 10, 180}}}));
  EXPECT_TRUE(Shown(*Add(44, 5000, 6000)).empty());  // its tick is not on the page
}

TEST_F(RegionTest, HairpinsAreDrawnBetweenTheirInsets) {
  context.lineGap = 8;
  // With a gap of 8 the rectangle from 100 to 300 is drawn from 108 to 292. The two lines meet at
  // half height, on the left for the crescendo and on the right for the decrescendo. The order and
  // direction of the strokes are compared too.
  for (const auto& [code, lines] : std::vector<std::pair<int, std::vector<std::vector<Point>>>>{
           {42, {{{292, 0}, {108, 50}}, {{108, 50}, {292, 100}}}},
           {43, {{{108, 0}, {292, 50}}, {{292, 50}, {108, 100}}}}}) {
    SCOPED_TRACE(code);
    auto region = Add(code, 240, 720);
    RecordingRenderer renderer;
    MakeDisplayObject({100, 50}, {100, 0, 300, 100}, region, region->GetRegionDisplayType(),
                      nullptr, kNoTick)
        ->DrawObject(renderer);
    const auto drawn = renderer.Of(Call::Line);
    ASSERT_EQ(drawn.size(), 2U);
    for (std::size_t line = 0; line < 2; ++line) {
      EXPECT_EQ(drawn[line].points, lines[line]);
      EXPECT_EQ(drawn[line].pen->width, 10.0F);
    }
    // The end handle exists to be grabbed with the mouse and leaves no mark, so its renderer must
    // stay empty.
    RecordingRenderer handle;
    MakeDisplayObject({300, 50}, {300, 50, 300, 50}, region, region->GetRegionToDisplayType(),
                      nullptr, kNoTick)
        ->DrawObject(handle);
    EXPECT_TRUE(handle.records.empty());
  }
}

// The left edge is fixed at 100, so right alone sets the width of a piece. An empty lastLine skips
// the check of the last line.
struct PieceCase {
  const char* name;
  int code;
  int number;
  int part;  // 0 whole, 1 first, 2 last
  int right;
  std::vector<SymbolIndex> symbols;
  int lines;  // -1: a dashed octave line, of many dashes
  std::vector<Point> lastLine;
  int rectangles;
  bool text;
};

// Pieces from x 100 at y 200 with gap 10 (lines start 40 in after a sign, 10 in otherwise).
TEST_F(RegionTest, EachPieceDrawsItsSignsLinesAndEnds) {
  // Lines end one gap before the right edge, 400 - 10 = 390. A piece with no room left draws no
  // line: after an octave sign it would run from 140 to 130 when right is 140, and in a multi-bar
  // rest from 110 to 105 when right is 115. The sign or number is still drawn.
  const PieceCase cases[] = {
      {"octave down whole", 44, 0, 0, 400, {150}, -1, {{390, 210}, {390, 195}}, 0, false},
      {"octave up last part: hook, no sign",
       45,
       0,
       2,
       400,
       {},
       -1,
       {{390, 190}, {390, 205}},
       0,
       false},
      {"octave first part too narrow: sign only", 45, 0, 1, 140, {150}, 0, {}, 0, false},
      {"pedal whole: line and hook up",
       41,
       0,
       0,
       400,
       {149},
       2,
       {{390, 210}, {390, 195}},
       0,
       false},
      {"pedal up last part: hook down", 48, 0, 2, 400, {}, 2, {{390, 190}, {390, 205}}, 0, false},
      {"repeat 3 whole: right drop", 46, 3, 0, 400, {213}, 2, {{390, 190}, {390, 210}}, 0, false},
      {"repeat 7: no number", 46, 7, 0, 400, {}, 2, {{390, 190}, {390, 210}}, 0, false},
      {"repeat 0 first part: top line only",
       46,
       0,
       1,
       400,
       {},
       1,
       {{110, 190}, {390, 190}},
       0,
       false},
      {"repeat last part: right drop", 46, 1, 2, 400, {}, 2, {{390, 190}, {390, 210}}, 0, false},
      {"repeat continue first part: left drop, top",
       47,
       2,
       1,
       400,
       {212},
       2,
       {{110, 190}, {390, 190}},
       0,
       false},
      {"repeat continue last part: top only",
       47,
       2,
       2,
       400,
       {},
       1,
       {{110, 190}, {390, 190}},
       0,
       false},
      {"multi-bar rest whole: both strokes",
       72,
       12,
       0,
       400,
       {},
       1,
       {{110, 200}, {390, 200}},
       2,
       true},
      {"multi-bar rest first part: left stroke",
       72,
       12,
       1,
       400,
       {},
       1,
       {{110, 200}, {390, 200}},
       1,
       true},
      {"multi-bar rest last part: right stroke, no number",
       72,
       12,
       2,
       400,
       {},
       1,
       {{110, 200}, {390, 200}},
       1,
       false},
      {"multi-bar rest too narrow: number only", 72, 12, 0, 115, {}, 0, {}, 0, true},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto region = Add(c.code, 240, 720, c.number);
    // The cast relies on RegionPart counting whole, first and last as 0, 1 and 2, the numbering
    // used in the table.
    const Kind kind = region->GetRegionKind().Kind(static_cast<RegionPart>(c.part));
    RecordingRenderer renderer;
    MakeDisplayObject({100, 200}, {100, 180, c.right, 220}, region, kind, nullptr, kNoTick)
        ->DrawObject(renderer);
    std::vector<SymbolIndex> symbols;
    for (const auto& record : renderer.Of(Call::Symbol)) symbols.push_back(record.symbol);
    EXPECT_EQ(symbols, c.symbols);
    const auto lines = renderer.Of(Call::Line);
    if (c.lines < 0) {
      EXPECT_GT(lines.size(), 2U);
    } else {
      EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
    }
    // The hook or drop on the right is drawn last, so the final line shows it even after an
    // unknown number of dashes. The second test keeps back() away from an empty list.
    if (!c.lastLine.empty() && !lines.empty()) {
      EXPECT_EQ(lines.back().points, c.lastLine);
    }
    EXPECT_EQ(static_cast<int>(renderer.Of(Call::RectangleWithPen).size()), c.rectangles);
    const auto texts = renderer.Of(Call::Text);
    EXPECT_EQ(!texts.empty(), c.text);
    if (c.text) {
      // The literal fits because the rows that expect text all carry the number 12.
      EXPECT_EQ(texts[0].text, "12");
      EXPECT_EQ(texts[0].font->faceName, "Times New Roman");
      EXPECT_EQ(texts[0].font->size, -20.0F);
    }
  }
}

TEST_F(RegionTest, OctaveLinesShowTheOtherSignWith8va) {
  // With the setting on, the high octave sign is symbol 151 in place of the 150 expected in the
  // piece table.
  display.octaveRegionUse8va = 1;
  auto region = Add(45, 240, 720);
  RecordingRenderer renderer;
  MakeDisplayObject({100, 200}, {100, 180, 400, 220}, region, region->GetRegionDisplayType(),
                    nullptr, kNoTick)
      ->DrawObject(renderer);
  ASSERT_EQ(renderer.Of(Call::Symbol).size(), 1U);
  EXPECT_EQ(renderer.Of(Call::Symbol)[0].symbol, 151);
}

TEST_F(RegionTest, RepeatBracketShowsItsLeftDropWhenChosen) {
  // Without this flag the same bracket has two lines, the top and the right drop. The left drop is
  // added in front, so the three lines trace the bracket from left to right.
  flags.showLeftDropOnRepeatMarkers = true;
  auto region = Add(46, 240, 720, 1);
  RecordingRenderer renderer;
  MakeDisplayObject({100, 200}, {100, 180, 400, 220}, region, region->GetRegionDisplayType(),
                    nullptr, kNoTick)
      ->DrawObject(renderer);
  const auto lines = renderer.Of(Call::Line);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{110, 210}, {110, 190}}));
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{110, 190}, {390, 190}}));
  EXPECT_EQ(lines[2].points, (std::vector<Point>{{390, 190}, {390, 210}}));
}

TEST_F(RegionTest, MultiBarRestPrintsOnlyWhenItsStaveIsTheOnePrintedStave) {
  auto region = Add(72, 240, 720, 4);
  // Each call uses a fresh renderer, so an empty record list means that this one draw was
  // suppressed.
  const auto drawnOn = [&](Device device) {
    RecordingRenderer renderer(device);
    MakeDisplayObject({100, 200}, {100, 180, 400, 220}, region, region->GetRegionDisplayType(),
                      nullptr, kNoTick)
        ->DrawObject(renderer);
    return !renderer.records.empty();
  };
  EXPECT_TRUE(drawnOn(Device::Display));
  EXPECT_FALSE(drawnOn(Device::Printer));  // two printable staves
  lower->SetPrintable(false);
  EXPECT_TRUE(drawnOn(Device::Printer));
  // Swapping the two flags keeps the count of printable staves at one, which shows that the count
  // alone is not enough: the stave must also be the rest's own.
  upper->SetPrintable(false);
  lower->SetPrintable(true);
  EXPECT_FALSE(drawnOn(Device::Printer));  // the one printed stave is not the rest's
  EXPECT_TRUE(drawnOn(Device::Display));
}

TEST_F(RegionTest, MovingAndStretchingAreOneUndoStepEach) {
  auto second = AddSystem(400, 1920);
  auto region = Add(42, 240, 720);

  // A move keeps the span: 240 to 720 becomes 960 to 1440. Display pitch 37 becomes region pitch
  // 37 + 6 = 43.
  DragTo(*region, Kind::CrescendoRegion, At(960, first, 37));  // two steps up
  EXPECT_EQ(UndoName(), "Move Crescendo");
  EXPECT_EQ(region->GetTick(), 960);
  EXPECT_EQ(region->GetRegionEndTick(), 1440);
  EXPECT_EQ(region->GetPitch(), 43);

  DragTo(*region, Kind::CrescendoRegionTo, At(1680, first));
  EXPECT_EQ(UndoName(), "Stretch Crescendo");
  EXPECT_EQ(region->GetRegionEndTick(), 1680);
  // The pointer is left of the start at 960, so the end stops at the minimum span, 960 + 96 =
  // 1056.
  DragTo(*region, Kind::CrescendoRegionTo, At(480, first));  // before its start
  EXPECT_EQ(region->GetRegionEndTick(), 1056);

  // Three drags made three steps, undone in reverse: the end goes 1056, 1680, 1440, and the last
  // undo restores tick, end and pitch together.
  song->Undo();
  EXPECT_EQ(region->GetRegionEndTick(), 1680);
  song->Undo();
  EXPECT_EQ(region->GetRegionEndTick(), 1440);
  song->Undo();
  EXPECT_EQ(region->GetTick(), 240);
  EXPECT_EQ(region->GetRegionEndTick(), 720);
  EXPECT_EQ(region->GetPitch(), kMiddleLinePitch);
  song->Redo();
  EXPECT_EQ(region->GetTick(), 960);
  EXPECT_EQ(region->GetPitch(), 43);
  song->Redo();
  song->Redo();
  EXPECT_EQ(region->GetRegionEndTick(), 1056);

  // Split over two systems: the first part moves the whole region, the last part stretches.
  auto split = Add(47, 960, 2400, 2);
  // The span of 1440 survives the move, so the end goes from 2400 to 1920.
  DragTo(*split, Kind::RepeatContinueStart, At(480, first, 35));
  EXPECT_EQ(UndoName(), "Move Repeat Continue");
  EXPECT_EQ(split->GetTick(), 480);
  EXPECT_EQ(split->GetRegionEndTick(), 1920);
  // DragTo names the part directly and does not look for it in the layout. Stretching across
  // systems takes the tick from the second ruler and leaves the start where it is.
  DragTo(*split, Kind::RepeatContinueEnd, At(2880, second));
  EXPECT_EQ(UndoName(), "Stretch Repeat Continue");
  EXPECT_EQ(split->GetRegionEndTick(), 2880);
  EXPECT_EQ(split->GetTick(), 480);
  song->Undo();
  song->Undo();
  EXPECT_EQ(split->GetTick(), 960);
  EXPECT_EQ(split->GetRegionEndTick(), 2400);
}

TEST_F(RegionTest, ADropThatChangesNothingOrComesWhilePlayingMakesNoUndoStep) {
  auto region = Add(41, 240, 720);
  const auto steps = undoManager.GetUndo().UndoCount();
  // Tick 240 and display pitch 41 - 6 = 35 are where the region already is, so the drop must not
  // open an operation.
  DragTo(*region, Kind::PedalRegion, At(240, first, kMiddleLinePitch - 6));
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), steps);
  // With this status even a drop at a different tick leaves the region and the undo count
  // unchanged.
  context.playerStatus = 0;
  DragTo(*region, Kind::PedalRegion, At(960, first));
  EXPECT_EQ(region->GetTick(), 240);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), steps);
}

TEST_F(RegionTest, NumberToShowFollowsTheSetterPattern) {
  auto region = std::dynamic_pointer_cast<NumberedRegion>(Add(72, 240, 720, 4));
  ASSERT_NE(region, nullptr);
  song->StartNewOperation("Edit Multibar Rest", kUndoableOperation);
  // Clears what was notified so far, so that the empty list after setting the same number 4 speaks
  // for that setter alone.
  notifier.ClearRecords();
  region->SetNumberToShow(4);
  EXPECT_TRUE(notifier.Actions().empty());
  region->SetNumberToShow(9);
  EXPECT_EQ(region->GetNumberToShow(), 9);
  song->Undo();
  EXPECT_EQ(region->GetNumberToShow(), 4);
}

}  // namespace
}  // namespace qv::test
