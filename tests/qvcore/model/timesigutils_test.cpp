/*
 * Checks the arithmetic that turns ticks into bars and beats and back, and the lookup of the tick
 * where a song ends. Most cases are rows of a table that give time signatures as plain triples;
 * the fixture builds the ordered list of objects that the functions take. The calls also pass the
 * length of a crotchet, 240 ticks in nearly every case, and a fallback meter for a list without
 * signatures. Bars and beats count from 0.
 */
#include "qvcore/model/timesigutils.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "qvcore/events/endofsong.h"
#include "qvcore/model/songutils.h"
#include "qvcore/symbols/timesig.h"
#include "songfixture.h"

namespace qv::test {
namespace {

using namespace bl::TimeSigUtils;

struct Sig {
  Tick tick;
  int numerator;
  int denominator;
};

class TimeAxisTest : public SongTest {
 protected:
  // Each signature is filed under its own order key, so the list's order comes from the objects
  // and not from the order of the triples.
  OrderedObjectList MakeGlobals(const std::vector<Sig>& sigs) {
    OrderedObjectList globals;
    for (const Sig& sig : sigs) {
      auto timeSig = std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, sig.tick,
                                               sig.numerator, sig.denominator, false);
      globals.insert({timeSig->GetOrderKey(), timeSig});
    }
    return globals;
  }
};

// A beat is crotchet * 4 / denominator in whole ticks, raised to at least 1, and a bar is that
// beat times the numerator. For 4/7 this gives 960 / 7 = 137, then 4 * 137 = 548.
TEST_F(TimeAxisTest, MeterLengths) {
  struct Row {
    const char* name;
    std::vector<Sig> sigs;
    Tick crotchet;
    Tick bar;
    Tick beat;
  };
  const std::vector<Row> rows{
      {"no signature takes the default 4/4", {}, 240, 960, 240},
      {"3/8 divides before multiplying", {{0, 3, 8}}, 240, 360, 120},
      {"5/16", {{0, 5, 16}}, 240, 300, 60},
      {"denominator 7 truncates", {{0, 4, 7}}, 240, 548, 137},
      {"numerator 0 counts as 4", {{0, 0, 4}}, 240, 960, 240},
      {"denominator 0 counts as 4", {{0, 3, 0}}, 240, 720, 240},
      {"negative denominator counts as 4", {{0, 3, -2}}, 240, 720, 240},
      {"a beat shorter than a tick stays one tick", {{0, 4, 1000}}, 240, 4, 1},
      {"a zero crotchet still gives a beat of a tick", {{0, 4, 4}}, 0, 4, 1},
  };
  for (const Row& row : rows) {
    // Adds the row's name to a failure message, which would otherwise show only the shared line of
    // the check.
    SCOPED_TRACE(row.name);
    const auto globals = MakeGlobals(row.sigs);
    EXPECT_EQ(BarLengthForTick(globals, 0, row.crotchet, 4, 4), row.bar);
    EXPECT_EQ(BeatLengthForTick(globals, 0, row.crotchet, 4), row.beat);
  }
}

// A signature inside a bar waits for the next bar line: tick 1000 lies in bar 1 of the 3/4 (720 to
// 1439), so the new meter starts at 1440 as bar 2. In the last row both 1/16 signatures take
// effect at 2880, the start of bar 1; a 1/16 bar is 60 ticks, so 2940 is bar 2.
TEST_F(TimeAxisTest, TicksToBarsAndBack) {
  struct Row {
    const char* name;
    std::vector<Sig> sigs;
    Tick tick;
    Bar bar;
    int beat;
    Tick ticks;
    // Differs from tick only in the 3/8 row. Tick 1200 is 480 past the bar start, 4 beats of 120;
    // the way back uses the 3/4 beat at the bar start, so it gives 720 + 4 * 240 = 1680.
    Tick roundTrip;
  };
  const std::vector<Row> rows{
      {"start of an empty song", {}, 0, 0, 0, 0, 0},
      {"last tick of the first 4/4 bar", {}, 959, 0, 3, 239, 959},
      {"second bar", {}, 960, 1, 0, 0, 960},
      {"4/4 on the bar line after four 3/4 bars", {{0, 3, 4}, {2880, 4, 4}}, 2880, 4, 0, 0, 2880},
      {"2/4 off the bar line acts from the next one",
       {{0, 3, 4}, {1000, 2, 4}},
       1200,
       1,
       2,
       0,
       1200},
      {"first 2/4 bar", {{0, 3, 4}, {1000, 2, 4}}, 1440, 2, 0, 0, 1440},
      {"3/8 off the bar line: beat taken at the tick, not the bar start",
       {{0, 3, 4}, {1000, 3, 8}},
       1200,
       1,
       4,
       0,
       1680},
      {"negative ticks are in bar 0", {}, -100, 0, 0, -100, -100},
      {"two short signatures inside one long bar share its bar line",
       {{0, 12, 4}, {100, 1, 16}, {200, 1, 16}},
       2940,
       2,
       0,
       0,
       2940},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto globals = MakeGlobals(row.sigs);
    EXPECT_EQ(BarForTick(globals, row.tick, 240, 4, 4), row.bar);
    // The final 1 is only carried along in oneBased; the bar and beat that come back still count
    // from 0.
    const BarBeatTick position = BarBeatTickForTick(globals, row.tick, 240, 4, 4, 1);
    EXPECT_EQ(position.bar, row.bar);
    EXPECT_EQ(position.beat, row.beat);
    EXPECT_EQ(position.tick, row.ticks);
    EXPECT_EQ(position.oneBased, 1);
    EXPECT_FALSE(position.relative);
    EXPECT_EQ(TickForBarBeatTick(globals, position, 240, 4, 4), row.roundTrip);
  }
}

// Bars before the change are measured in the old meter, later ones from the bar line where the new
// one starts: with 2/4 placed at 1000, bar 3 is 1440 + 480 = 1920.
TEST_F(TimeAxisTest, BarStarts) {
  struct Row {
    const char* name;
    std::vector<Sig> sigs;
    Bar bar;
    Tick tick;
  };
  const std::vector<Row> rows{
      {"default bar length", {}, 3, 2880},
      {"bar of a later 4/4", {{0, 3, 4}, {2880, 4, 4}}, 4, 2880},
      {"bar after the change", {{0, 3, 4}, {2880, 4, 4}}, 5, 3840},
      {"bar inside the old meter", {{0, 3, 4}, {2880, 4, 4}}, 2, 1440},
      {"signature off the bar line", {{0, 3, 4}, {1000, 2, 4}}, 2, 1440},
      {"bar after a signature off the bar line", {{0, 3, 4}, {1000, 2, 4}}, 3, 1920},
      {"bar 1 before a signature off the bar line", {{0, 3, 4}, {1000, 3, 8}}, 1, 720},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TickForBar(MakeGlobals(row.sigs), row.bar, 240, 4, 4), row.tick);
  }
}

TEST_F(TimeAxisTest, DefaultMeterAppliesWithoutSignatures) {
  const OrderedObjectList globals;
  EXPECT_EQ(TickForBar(globals, 2, 240, 3, 8), 720);
  EXPECT_EQ(BarForTick(globals, 719, 240, 3, 8), 1);
}

TEST_F(TimeAxisTest, BarsAcrossTheWholeTickRangeAreCountedWithoutOverflow) {
  // A damaged file can place a meter far before 0; the last tick is then more than a tick's
  // range away from it.
  const auto globals = MakeGlobals({{-2147482816, 4, 4}});
  // The distance is 2147483647 + 2147482816 = 4294966463 ticks, which needs more than 32 signed
  // bits; divided by 960 it gives 4473923 whole bars.
  EXPECT_EQ(BarForTick(globals, std::numeric_limits<Tick>::max(), 240, 4, 4), 4473923);
}

// The arguments run from the end of the list back to its beginning. The result is one past the
// signature in force, so begin means that none applies yet, and the signature itself is the
// element before the result.
TEST_F(TimeAxisTest, FindTimeSigAtOrBeforeStopsJustAfterTheSignatureInForce) {
  const auto globals = MakeGlobals({{0, 3, 4}, {960, 2, 4}});
  EXPECT_EQ(FindTimeSigAtOrBefore(globals.end(), globals.begin(), 959), std::next(globals.begin()));
  EXPECT_EQ(FindTimeSigAtOrBefore(globals.end(), globals.begin(), 960), globals.end());
  EXPECT_EQ(FindTimeSigAtOrBefore(globals.end(), globals.begin(), -1), globals.begin());
}

TEST_F(TimeAxisTest, EndOfSongTickTakesTheLastMarkerThatEndsTheSong) {
  OrderedObjectList globals;
  EXPECT_EQ(bl::SongUtils::EndOfSongTick(globals), -1);
  auto first = std::make_shared<EndOfSong>(&context, song, &notifier, &undoManager, 960);
  auto second = std::make_shared<EndOfSong>(&context, song, &notifier, &undoManager, 1920);
  globals.insert({first->GetOrderKey(), first});
  globals.insert({second->GetOrderKey(), second});
  EXPECT_EQ(bl::SongUtils::EndOfSongTick(globals), 1920);
  // A marker that no longer ends the song stays in the list but is passed over, so the earlier one
  // counts; with none left the answer is -1, as for an empty list.
  second->SetTreatAsEnd(false);
  EXPECT_EQ(bl::SongUtils::EndOfSongTick(globals), 960);
  first->SetTreatAsEnd(false);
  EXPECT_EQ(bl::SongUtils::EndOfSongTick(globals), -1);
}

}  // namespace
}  // namespace qv::test
