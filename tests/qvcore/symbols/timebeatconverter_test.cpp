/*
 * Checks the conversion between ticks and milliseconds under a list of tempo changes. The fixture
 * fills an ordered list with tempo marks and time signatures, and the converter gets pointers to
 * the context and to that list, together with a start tick. The tests finish the list before they
 * build the converter. One test then asks the same converter for later and earlier positions in
 * turn, so a result must not depend on the call before it.
 */
#include "qvcore/symbols/timebeatconverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "qvcore/model/listutils.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/fakecontext.h"
#include "support/recordingnotifier.h"

namespace qv::test {
namespace {

class TimeBeatConverterTest : public ::testing::Test {
 protected:
  void AddTempo(Tick tick, int tempo) {
    // The marks get an empty song reference and no undo manager, as the conversion reads them from
    // the list alone.
    Add(std::make_shared<Tempo>(&context, std::weak_ptr<ISong>{}, &notifier, nullptr, tick, tempo));
  }
  void AddTimeSig(Tick tick) {
    Add(std::make_shared<TimeSig>(&context, std::weak_ptr<ISong>{}, &notifier, nullptr, tick, 3, 4,
                                  false));
  }
  void Add(const std::shared_ptr<MusicObjectImpl>& object) {
    // Two changes at the same tick must both get in, the later one behind the first: the row with
    // 90 and then 60 at tick 0 expects 1000 ms for 240 ticks, which is the tempo 60.
    globals.insert({object->GetOrderKey(), object});
  }

  FakeContext context;
  RecordingNotifier notifier;
  OrderedObjectList globals;
};

struct Change {
  Tick tick;
  int tempo;
};

TEST_F(TimeBeatConverterTest, ConvertsUnderTheTempoChangesInForce) {
  struct Row {
    const char* name;
    std::vector<Change> tempi;
    Tick crotchet;
    Tick startTick;
    Tick tick;  // GetTime(tick)
    int expectedMs;
    int timeMs;  // GetTick(timeMs)
    Tick expectedTick;
  };
  // A crotchet lasts 60000 / tempo ms. With 60 from tick 480, tick 720 is 480 ticks at 120 (1000
  // ms) plus 240 at 60 (1000 ms), so 2000. At 120 one millisecond is 240 / 500 = 0.48 tick and
  // rounds to 0, while two make 0.96 and round to 1.
  const std::vector<Row> rows = {
      {"default tempo 120", {}, 240, 0, 240, 500, 500, 240},
      {"slower from tick 480", {{480, 60}}, 240, 0, 720, 2000, 2000, 720},
      {"tick 0 replaces the default", {{0, 90}}, 240, 0, 360, 1000, 1000, 360},
      {"last change at tick 0 wins", {{0, 90}, {0, 60}}, 240, 0, 240, 1000, 1000, 240},
      {"times count from the start tick", {}, 240, 480, 480, 1000, 0, 480},
      {"crotchet 480", {{480, 60}}, 480, 0, 720, 1000, 1000, 720},
      {"time to tick rounds down below half", {}, 240, 0, 0, 0, 1, 0},
      {"time to tick rounds up from half", {}, 240, 0, 0, 0, 2, 1},
      {"tempo 0 plays at the default", {{0, 0}}, 240, 0, 240, 500, 500, 240},
      {"negative tempo plays at the default", {{480, -30}}, 240, 0, 720, 1500, 1500, 720},
      {"crotchet 0 counts as 240", {}, 0, 0, 240, 500, 500, 240},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one list, so the changes of the row before must go first.
    globals.clear();
    for (const Change& change : row.tempi) AddTempo(change.tick, change.tempo);
    context.crotchetDuration = row.crotchet;
    TimeBeatConverter converter(&context, &globals, row.startTick);
    EXPECT_EQ(converter.GetTime(row.tick, false), row.expectedMs);
    EXPECT_EQ(converter.GetTick(row.timeMs, false), row.expectedTick);
  }
}

TEST_F(TimeBeatConverterTest, WalksTheListForwardAndResetsForEarlierTicks) {
  // Time signatures lie among the tempi to show that they are passed over without changing the
  // speed.
  AddTimeSig(0);
  AddTempo(480, 60);
  AddTimeSig(960);
  AddTempo(1440, 240);
  TimeBeatConverter converter(&context, &globals, 0);

  // 480 ticks at 120 (1000 ms), 960 at 60 (4000 ms), then 240 ticks take 250 ms.
  EXPECT_EQ(converter.GetTime(960, false), 3000);
  EXPECT_EQ(converter.GetTime(1680, false), 5250);
  // Tick 240 lies before the changes already passed for 1680, so the walk must begin again at the
  // default tempo.
  EXPECT_EQ(converter.GetTime(240, false), 500);
  EXPECT_EQ(converter.GetTick(5250, false), 1680);
  EXPECT_EQ(converter.GetTick(1000, false), 480);
  EXPECT_EQ(converter.GetTime(1440, true), 5000);
}

TEST_F(TimeBeatConverterTest, ValuesBeforeTheStartAreOutOfRange) {
  TimeBeatConverter converter(&context, &globals, 0);
  EXPECT_EQ(converter.GetTime(-1, false), 0);
  EXPECT_EQ(converter.GetTick(-1, false), 0);
  // The refused values leave the converter usable.
  EXPECT_EQ(converter.GetTime(240, false), 500);
}

}  // namespace
}  // namespace qv::test
