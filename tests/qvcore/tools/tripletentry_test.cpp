// Triplets entered from the keyboard: with triplet spacing on and a quaver chosen, Space puts a
// note at the insertion marker and Tab steps the marker on to the next triplet mark, so three
// notes fill one crotchet beat.

#include <gtest/gtest.h>

#include <vector>

#include "qvcore/foundation/notevalues.h"
#include "qvcore/layout/layout.h"
#include "qvcore/tools/toolfixture.h"
#include "qvcore/view/markerarithmetic.h"

namespace qv::test {
namespace {

constexpr int kNoteTool = 2;
constexpr int kSecondSpace = 37;

class TripletEntryTest : public ToolTest {
 protected:
  // Space: the marker is drawn at its tick on the page and the tool clicks there.
  void Space(IMusicTool& tool, Tick tick) {
    Rebuild();
    const auto ruler = layout.GetRulerFromTick(tick);
    ASSERT_TRUE(ruler);
    layout.SelectRuler(ruler);
    const auto x = layout.GetXOfTick(tick, RuleMarkType::AnyLast, Snap::Off);
    ASSERT_TRUE(x);
    const geom::Point<int> point{
        *x, layout.GetYFromStavePosition(*ruler, StavePitch(upper, kSecondSpace))};
    window.state.markerPos = CursorLocation(tick, ruler, upper, kSecondSpace);
    window.MoveMarkerTo(point);
    ASSERT_TRUE(tool.LButtonDown(*dc, point, 0));
  }
  // Tab: one marker step on.
  [[nodiscard]] Tick Tab(Tick tick) const {
    return NextDivisionTick(
        tick, MarkerStepWidth(context.GetTicksPerDivision(), context.GetDivisionFactor(),
                              context.GetUseTriplets()));
  }
};

TEST_F(TripletEntryTest, SpaceAndTabEnterThreeTripletQuaversOnOneBeat) {
  context.SetDivisionsMatchNote(true);
  context.SetAdjustNoteLengths(true);
  context.SetUseTriplets(true);                                // Ctrl+D
  properties.SetNoteType(static_cast<int>(NoteType::Quaver));  // 4
  ASSERT_EQ(context.GetTicksPerDivision(), 120);
  auto tool = Make(kNoteTool);

  Tick marker = 2400;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) marker = Tab(marker);
    Space(*tool, marker);
  }
  std::vector<Tick> ticks;
  for (const auto& note : Notes()) {
    ticks.push_back(note->GetTick());
    EXPECT_EQ(note->GetDuration() + note->GetPlayDurationTickOffset(), 80);
  }
  EXPECT_EQ(ticks, (std::vector<Tick>{2400, 2480, 2560}));
}

}  // namespace
}  // namespace qv::test
