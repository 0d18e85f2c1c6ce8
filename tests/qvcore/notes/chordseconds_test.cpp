// The heads of a chord's seconds, from the lowest note up: a head a step above one on the stem's
// usual side moves over; unisons share a side.

#include "qvcore/notes/chordseconds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Scans steps 25 to 44, which cover the heads used here, and returns the flipped ones in rising
// order. A unison appears once, because the question is asked by step and not by head.
std::vector<int> FlippedSteps(const ChordSeconds& chord) {
  std::vector<int> flipped;
  for (int step = 25; step < 45; ++step) {
    if (chord.IsFlipped(step)) flipped.push_back(step);
  }
  return flipped;
}

// In the cluster 35 stays, 36 flips, 37 stays because the head below it has moved, and 38 flips.
// The heads may come in any order, as the first case shows.
TEST(ChordSecondsTest, AHeadAStepAboveAnUnflippedHeadFlips) {
  struct Case {
    std::string name;
    std::vector<int> steps;
    std::vector<int> flipped;
  };
  const std::vector<Case> cases{
      {"a second", {36, 35}, {36}},
      {"a cluster alternates", {35, 36, 37, 38}, {36, 38}},
      {"thirds keep their side", {35, 37, 39}, {}},
      {"a unison shares its head's side", {35, 36, 36}, {36}},
      {"two seconds apart", {30, 31, 40, 41}, {31, 41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ChordSeconds::Head> heads;
    for (const int step : c.steps) heads.push_back({step, false});
    EXPECT_EQ(FlippedSteps(ChordSeconds(heads)), c.flipped);
  }
}

// A breve widens the reach from one step to two, whichever of the two heads it is. At 35 and 37
// the upper head flips, while at 35 and 38 even two breves keep their side. Among unisons one
// breve is enough.
TEST(ChordSecondsTest, AHeadAThirdFromABreveFlipsAsASecondDoes) {
  using Head = ChordSeconds::Head;
  struct Case {
    std::string name;
    std::vector<Head> heads;
    std::vector<int> flipped;
  };
  const std::vector<Case> cases{
      {"breves a third apart", {{35, true}, {37, true}}, {37}},
      {"a head a third above a breve", {{35, true}, {37, false}}, {37}},
      {"a breve a third above a head", {{37, true}, {35, false}}, {37}},
      {"breves a fourth apart", {{35, true}, {38, true}}, {}},
      {"a unison with a breve reaches as a breve", {{35, false}, {35, true}, {37, false}}, {37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FlippedSteps(ChordSeconds(c.heads)), c.flipped);
  }
}

}  // namespace
}  // namespace qv
