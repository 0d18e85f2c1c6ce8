// The ruler strip's pixels in the running main window: a line for every rule mark of the
// current system at the x the page window draws it, beats numbered within the bar in black,
// bars numbered in red, the marker line at the mouse's tick, and nothing anywhere else.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/palettes/rulerwindow.h"
#include "gui/view/pagewindow.h"
#include "platform/gdi/devicecontext.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/palettes/rulerlabels.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"

namespace qv::test {
namespace {

constexpr int kLabelTop = 2;      // label rows: the text's top
constexpr int kLabelBottom = 15;  // the marks start here
constexpr std::uint32_t kBackground = 0xCFD6E5;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kMarkerBlue = 0x0000FF;

class RulerStrip : public RunningFrameTest {
 protected:
  void SetUp() override {
    // A crotchet of 240 ticks in 4/4; the marker in its own colour.
    Start(MidiFile("quavers.mid", QuaverFile(256)),
          "[Colors.RulerMarkerColor]\nred = 0\ngreen = 0\nblue = 255\n");
    ASSERT_EQ(context->GetCrotchetDuration(), 240);
    // Quavers chosen: division marks every 120 ticks.
    toolProperties->SetNoteType(3);
    context->GetDisplayList().SetNeedsRebuild(true);
    frame->GetPageWindow().Invalidate(true);
    Settle();
    ruler = context->GetLayout().GetRulerFromTick(0);
    ASSERT_NE(ruler, nullptr);
    context->GetLayout().SetCurrentRuler(ruler);
    Settle(2);
  }

  gui::RulerWindow& Strip() { return frame->GetRuler(); }

  // The strip as its paint draws it.
  wxImage Painted() {
    const wxSize size = Strip().GetClientSize();
    wxBitmap target(size.x, size.y, 24);
    {
      wxMemoryDC dc(target);
      Strip().Paint(dc);
    }
    return target.ConvertToImage();
  }
  static std::uint32_t Rgb(const wxImage& image, int x, int y) {
    return (static_cast<std::uint32_t>(image.GetRed(x, y)) << 16) |
           (static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
  }

  // A page x as the strip's x: the page window's mapping, then from its client area to the
  // strip's, which lie one above the other.
  int StripX(int pageX) {
    PageWindow& page = frame->GetPageWindow();
    gdi::DeviceContext* dc = page.GetDC();
    const int deviceX = dc->LPtoDP({pageX, 0}).x;
    page.ReleaseDC(dc);
    return deviceX + Strip().ScreenToClient(page.ClientToScreen(wxPoint(0, 0))).x;
  }

  // What a row below the labels must show: each mark a line of its kind's colour with a white
  // line right of it, later marks over earlier ones.
  std::map<int, std::uint32_t> MarkColumns() {
    std::map<int, std::uint32_t> columns;
    for (const RuleMark& mark : ruler->GetMarks()) {
      const int x = StripX(mark.x);
      columns[x] = mark.type == RuleMarkType::Bar       ? kRed
                   : mark.type == RuleMarkType::Triplet ? kGreen
                                                        : kBlack;
      columns[x + 1] = kWhite;
    }
    return columns;
  }

  // The marks of one kind at a tick.
  std::optional<RuleMark> MarkAt(Tick tick, RuleMarkType type) const {
    for (const RuleMark& mark : ruler->GetMarks())
      if (mark.tick == tick && mark.type == type) return mark;
    return std::nullopt;
  }

  // Text pixels are smoothed: red ones are far redder than green, black ones dark.
  static bool IsRed(std::uint32_t rgb) { return (rgb >> 16) > ((rgb >> 8) & 0xFF) + 80; }
  static bool IsDark(std::uint32_t rgb) {
    return (rgb >> 16) < 100 && ((rgb >> 8) & 0xFF) < 100 && (rgb & 0xFF) < 100;
  }
  // Label pixels that pass the test within the columns around x.
  template <typename Test>
  static int InkAround(const wxImage& image, int x, int half, Test test) {
    int count = 0;
    for (int column = std::max(0, x - half); column <= x + half && column < image.GetWidth();
         ++column) {
      for (int y = kLabelTop; y < kLabelBottom; ++y) count += test(Rgb(image, column, y));
    }
    return count;
  }

  // Every row of the marks, column by column, against what the columns say.
  void ExpectMarkRows(const wxImage& image, const std::map<int, std::uint32_t>& columns) {
    int wrong = 0;
    for (int y = kLabelBottom + 1; y < image.GetHeight(); y += 3) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const auto expected = columns.contains(x) ? columns.at(x) : kBackground;
        if (Rgb(image, x, y) != expected && ++wrong <= 5) {
          ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << Rgb(image, x, y)
                        << " where " << expected << " belongs";
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  std::shared_ptr<Ruler> ruler;
};

TEST_F(RulerStrip, MarksLieWhereThePageDrawsThemAndNothingElseIsDrawn) {
  auto columns = MarkColumns();
  ASSERT_GE(columns.size(), 20u);
  // A marker of a mouse position met at start is drawn over its column.
  if (const auto marker = Strip().GetMarkerX()) columns[*marker] = kMarkerBlue;
  ExpectMarkRows(Painted(), columns);
}

TEST_F(RulerStrip, BeatsAreNumberedInBlackAndBarsInRed) {
  const wxImage image = Painted();
  // A bar line with division marks a quaver and two crotchets after it.
  std::optional<RuleMark> bar, third, quaver;
  std::string marks;
  for (const RuleMark& mark : ruler->GetMarks()) {
    marks += fmt::format(" {}@{}", static_cast<int>(mark.type), mark.tick);
    if (bar || mark.type != RuleMarkType::Bar) continue;
    third = MarkAt(mark.tick + 480, RuleMarkType::Division);
    quaver = MarkAt(mark.tick + 120, RuleMarkType::Division);
    if (third && quaver) bar = mark;
  }
  ASSERT_TRUE(bar) << "marks (kind@tick):" << marks;
  const RulerLabels labels(*context, {240, 4, 4});
  EXPECT_EQ(labels.BarLabel(bar->tick), std::to_string(bar->tick / 960 + 1));
  EXPECT_EQ(labels.BeatLabel(third->tick), "3");
  EXPECT_EQ(labels.BeatLabel(quaver->tick), std::nullopt);
  EXPECT_GT(InkAround(image, StripX(bar->x), 6, IsRed), 8) << "the bar's number in red";
  EXPECT_GT(InkAround(image, StripX(third->x), 6, IsDark), 8) << "beat 3 in black";
  EXPECT_EQ(InkAround(image, StripX(quaver->x), 1, IsDark), 0) << "no number off the beat";
  // Ink in the label rows only where a label is centred.
  std::vector<int> labelXs;
  for (const RuleMark& mark : ruler->GetMarks()) {
    const bool labelled = mark.type == RuleMarkType::Bar ||
                          (mark.type == RuleMarkType::Division && labels.BeatLabel(mark.tick));
    if (labelled) labelXs.push_back(StripX(mark.x));
  }
  int stray = 0;
  for (int x = 0; x < image.GetWidth(); ++x) {
    bool nearLabel = false;
    for (const int labelX : labelXs) nearLabel = nearLabel || std::abs(x - labelX) <= 8;
    if (nearLabel) continue;
    for (int y = kLabelTop; y < kLabelBottom; ++y) stray += Rgb(image, x, y) != kBackground;
  }
  EXPECT_EQ(stray, 0) << "label ink away from every labelled mark";
}

TEST_F(RulerStrip, TheMarkerFollowsTheMouseTickAndIsRedrawnByThePaint) {
  const auto beat = MarkAt(960 + 240, RuleMarkType::Division);
  ASSERT_TRUE(beat);
  Strip().Show();
  notifier.Notify(0, CursorLocation(beat->tick, ruler, nullptr, 35));
  ASSERT_EQ(Strip().GetMarkerX(), StripX(beat->x));
  auto columns = MarkColumns();
  columns[StripX(beat->x)] = kMarkerBlue;
  ExpectMarkRows(Painted(), columns);
  // The next position moves it: the old place shows its mark again.
  const auto next = MarkAt(960 + 480, RuleMarkType::Division);
  ASSERT_TRUE(next);
  notifier.Notify(0, CursorLocation(next->tick, ruler, nullptr, 35));
  columns = MarkColumns();
  columns[StripX(next->x)] = kMarkerBlue;
  ExpectMarkRows(Painted(), columns);
}

TEST_F(RulerStrip, RepaintsOnlyWhenItsMarksChange) {
  Strip().Show();
  Settle(2);
  int paints = 0;
  Strip().Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });
  // A page's build announces every system's ruler; the strip still shows the same marks.
  for (int announced = 0; announced < 5; ++announced) notifier.Notify("Current.Ruler", "");
  notifier.Notify("Zoom.Scale", "1.000000");
  Settle(3);
  EXPECT_EQ(paints, 0) << "repainted with nothing changed";
  // Another system's ruler: other bar numbers.
  const auto next = context->GetLayout().GetRulerFromTick(ruler->GetEndTick());
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, ruler);
  context->GetLayout().SetCurrentRuler(next);
  Settle(3);
  EXPECT_GT(paints, 0) << "not repainted for another system's marks";
  ruler = next;
  auto columns = MarkColumns();
  if (const auto marker = Strip().GetMarkerX()) columns[*marker] = kMarkerBlue;
  ExpectMarkRows(Painted(), columns);
}

// A paint of the marker's columns that comes before the check of the announced ruler must not
// leave the rest of the strip showing the old marks (as after opening another song).
TEST_F(RulerStrip, APartPaintedBeforeTheCheckStillGetsTheWholeStripRepainted) {
  Strip().Show();
  Settle(2);
  int wholePaints = 0;
  Strip().Bind(wxEVT_PAINT, [this, &wholePaints](wxPaintEvent& event) {
    const wxRect inner = wxRect(Strip().GetClientSize()).Deflate(1);
    if (Strip().GetUpdateRegion().Contains(inner) == wxInRegion) ++wholePaints;
    event.Skip();
  });
  const auto next = context->GetLayout().GetRulerFromTick(ruler->GetEndTick());
  ASSERT_NE(next, nullptr);
  context->GetLayout().SetCurrentRuler(next);
  Strip().RefreshRect(wxRect(0, 0, 3, Strip().GetClientSize().GetHeight()), false);
  Strip().Update();
  Settle(3);
  EXPECT_GT(wholePaints, 0) << "the old marks stay beside the repainted columns";
}

}  // namespace
}  // namespace qv::test
