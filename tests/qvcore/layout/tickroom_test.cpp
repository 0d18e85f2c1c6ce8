// The room of one system's objects along their lines: a step widens until no object reaches into
// an earlier one of its line on the same steps, and each line's placed edges are looked up once
// however many of its objects a step holds.

#include "qvcore/layout/tickroom.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "qvcore/foundation/workcounts.h"

namespace qv {
namespace {

constexpr int kClearance = 2;

TEST(TickRoom, AStepWidensOnlyForObjectsOfOneLineOnSharedSteps) {
  TickRoom room(kClearance);
  room.Add(0, {0, 0}, {30, 34}, -5, 5);
  ASSERT_EQ(room.Widen(0, 100, 0, 100), 100);
  room.Place(100, 100);
  // The next tick's objects: one on the same line and steps, one on the same steps of another
  // line, one on the same line and other steps.
  room.Add(240, {0, 0}, {32, 36}, -5, 5);
  room.Add(240, {1, 0}, {30, 34}, -50, 5);
  room.Add(240, {0, 0}, {40, 44}, -50, 5);
  // Only the first is held against the head placed at 100: its left edge the clearance past 105.
  EXPECT_EQ(room.Widen(0, 100, 240, 101), 112);
  EXPECT_EQ(room.Widen(0, 100, 240, 130), 130);
}

// Objects of a tick come line after line and in any order of lines; a step looks each line up
// once, not once to widen and again to place.
TEST(StaveRoomCost, AStepLooksEachLineUpOnce) {
  constexpr int kLines = 8;
  constexpr int kTicks = 10;
  TickRoom room(kClearance);
  const auto looked = WorkDone(Work::LinesLookedUp);
  for (Tick tick = 0; tick < kTicks; ++tick) {
    for (int line = 0; line < kLines; ++line) {
      const int stave = (line * 3) % kLines;  // lines out of order
      room.Add(tick, {stave, 0}, {30, 34}, -5, 5);
      room.Add(tick, {stave, 0}, {34, 40}, 3, 6);
    }
    const int x = room.Widen(tick - 1, 10 * static_cast<int>(tick), tick, 0);
    room.Place(x, x);
  }
  EXPECT_EQ(WorkDone(Work::LinesLookedUp) - looked, std::uint64_t{kLines * kTicks});
}

}  // namespace
}  // namespace qv
