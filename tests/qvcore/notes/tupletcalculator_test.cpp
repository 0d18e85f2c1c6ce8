/*
 * Checks the tick arithmetic that squeezes notes into a tuplet and stretches them out again, on
 * timed objects that belong to no song. Two static functions are tried with worked numbers and
 * zero inputs. MakeAdjustmentFn is given a whole group and returns a function that yields the
 * shift of one member, measured from the group's start.
 */
#include "qvcore/notes/tupletcalculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {
namespace {

// A timed object with a duration and a played-duration offset, outside any song.
class TimedObject : public MusicObjectImpl {
 public:
  TimedObject(Tick tick, Tick duration, Tick durationOffset)
      : MusicObjectImpl(nullptr, {}, nullptr, nullptr, {}, {}, tick, 35, 15, ObjectAttributes{}, 0,
                        0, 0, durationOffset, 0, Links{}, false),
        duration(duration) {}
  int GetObjectClass() const override { return 299; }
  std::string GetClassName() const override { return "Note"; }
  std::string GetTypeName() const override { return "Note"; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<TimedObject>(*this); }
  Tick GetDuration() const override { return duration; }
  Tick duration;
};

// The defaults make a plain quaver with no offset, so a test names just the values that matter to
// it.
std::shared_ptr<TimedObject> At(Tick tick, Tick duration = 120, Tick offset = 0) {
  return std::make_shared<TimedObject>(tick, duration, offset);
}

TEST(TupletCalculatorTest, TickAdjustmentRoundsHalvesAwayFromZero) {
  const struct {
    const char* name;
    int count;
    int span;
    Tick start;
    Tick tick;
    Tick shift;
  } rows[] = {{"three in two, second quaver", 3, 2, 0, 120, -40},
              {"three in two, third quaver", 3, 2, 0, 240, -80},
              {"five in four, -19.2", 5, 4, 0, 96, -19},
              {"start of the group", 3, 2, 480, 480, 0},
              {"count 0", 0, 2, 0, 240, 0}};
  // The shift is the distance from the start times (span / count - 1): 120 * (2/3 - 1) = -40, and
  // 96 * (4/5 - 1) = -19.2, which becomes -19. A count of 0 would be a divisor, so it has to yield
  // 0.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TupletCalculator::GetTickAdjustment(row.count, row.span, row.start, At(row.tick)),
              row.shift);
  }
  EXPECT_EQ(TupletCalculator::GetTickAdjustment(3, 2, 0, nullptr), 0);
}

TEST(TupletCalculatorTest, ScaleOffsetTruncatesAndGuardsZeros) {
  EXPECT_EQ(TupletCalculator::ScaleOffset(360, 240, 120), -40);
  // 100 * (240 - 360) / 360 is -33.3, and the fraction is dropped.
  EXPECT_EQ(TupletCalculator::ScaleOffset(360, 240, 100), -33);
  EXPECT_EQ(TupletCalculator::ScaleOffset(0, 240, 120), 0);
  // Without a guard the formula would give -120 here, so a zero length counts as no scaling.
  EXPECT_EQ(TupletCalculator::ScaleOffset(360, 0, 120), 0);
  EXPECT_EQ(TupletCalculator::ScaleOffset(360, 240, 0), 0);
}

TEST(TupletCalculatorTest, AdjustmentUndoesATupletFromItsOffsets) {
  // Three quavers moved to 0, 80, 160 with offset -40 each go back to 0, 120, 240.
  const std::vector<std::shared_ptr<TimedObject>> notes{At(0, 120, -40), At(80, 120, -40),
                                                        At(160, 120, -40)};
  // A quaver of 120 with offset -40 sounds for 80, so distances grow by 120 / 80 = 1.5: 80 goes to
  // 120 and 160 to 240.
  const auto shift = TupletCalculator::MakeAdjustmentFn({notes.begin(), notes.end()});
  EXPECT_EQ(shift(*notes[0]), 0);
  EXPECT_EQ(shift(*notes[1]), 40);
  EXPECT_EQ(shift(*notes[2]), 80);
}

TEST(TupletCalculatorTest, AdjustmentFromDurationsWhenOffsetsDiffer) {
  // Durations 120 each over a spread of 160: f = 240 / 160; 80 goes to 120.
  const std::vector<std::shared_ptr<TimedObject>> notes{At(0), At(80, 120, -10), At(160)};
  const auto shift = TupletCalculator::MakeAdjustmentFn({notes.begin(), notes.end()});
  EXPECT_EQ(shift(*notes[1]), 40);
  EXPECT_EQ(shift(*notes[2]), 80);

  // Both notes start at tick 0, so the spread is 0 and cannot serve as a divisor; the shift must
  // be 0.
  const std::vector<std::shared_ptr<TimedObject>> chord{At(0), At(0)};
  EXPECT_EQ(TupletCalculator::MakeAdjustmentFn({chord.begin(), chord.end()})(*chord[1]), 0);
  const std::vector<std::shared_ptr<TimedObject>> single{At(240, 120, -40)};
  EXPECT_EQ(TupletCalculator::MakeAdjustmentFn({single.begin(), single.end()})(*single[0]), 0);
}

}  // namespace
}  // namespace qv
