/*
 * Drives the song's four play markers through IPlayMarkers and reads them back as one row of
 * ticks. The markers form a chain in the order play from, play to, record from, record to: placing
 * one shows it and those after it, and detaching one hides the same stretch. A tick of -1 is read
 * both for a hidden marker and for a shown one not yet placed, so tests that must tell these apart
 * also ask Contains or Shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/songfixture.h"
#include "qvcore/symbols/playmarker.h"

namespace qv::test {
namespace {

using Ticks = std::array<Tick, 4>;  // play from, play to, record from, record to

class PlayMarkerSetTest : public SongTest {
 protected:
  IPlayMarkers& Markers() { return song->GetPlayMarkers(); }

  Ticks MarkerTicks() {
    return {Markers().GetPlayFromTick(), Markers().GetPlayToTick(), Markers().GetRecordFromTick(),
            Markers().GetRecordToTick()};
  }

  // Tries each id given out so far, since markers share the id range with other objects; the cast
  // drops whatever is not a marker. Hidden markers are found too, and null means no marker has
  // that kind.
  std::shared_ptr<PlayMarker> MarkerOfKind(std::int32_t kind) {
    for (ObjectId id = 1; id <= CurrentObjectId(); ++id) {
      auto marker = std::dynamic_pointer_cast<PlayMarker>(Markers().FindObjectById(id));
      if (marker && marker->GetCharCode() == kind) return marker;
    }
    return nullptr;
  }
};

TEST_F(PlayMarkerSetTest, ANewSongHasNoMarkersShown) {
  EXPECT_EQ(MarkerTicks(), (Ticks{-1, -1, -1, -1}));
  EXPECT_EQ(Markers().GetCurrentTick(), 0);
  EXPECT_TRUE(Markers().CreateDisplayObjects(graphics::OutputDeviceType::Display).empty());
  EXPECT_FALSE(song->Contains(MarkerOfKind(playmarkerkind::kPlayFrom)));
}

TEST_F(PlayMarkerSetTest, PlacingAMarkerShowsItAndTheMarkersAfterItInTheChain) {
  struct Row {
    const char* name;
    std::function<void(IPlayMarkers&)> place;
    Ticks expected;
  };
  const std::vector<Row> rows{
      {"record to alone", [](auto& m) { m.SetRecordToTick(960); }, {-1, -1, -1, 960}},
      {"play from shows all four, unplaced ones at -1",
       [](auto& m) { m.SetPlayFromTick(0); },
       {0, -1, -1, -1}},
      {"play to keeps a placed record to",
       [](auto& m) {
         // Record to is shown first, at 960. Play to then brings in the rest of its chain, which
         // must not reset that 960; only record from, never placed, stays at -1.
         m.SetRecordToTick(960);
         m.SetPlayToTick(480);
       },
       {-1, 480, -1, 960}},
      {"moving a shown marker",
       [](auto& m) {
         m.SetRecordFromTick(240);
         m.SetRecordFromTick(720);
       },
       {-1, -1, 720, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The expected rows hold -1 for untouched markers, so ticks left from the row before would
    // fail them.
    ResetSong();
    row.place(Markers());
    EXPECT_EQ(MarkerTicks(), row.expected);
  }
}

TEST_F(PlayMarkerSetTest, SettingAShownMarkerToItsTickAnnouncesNothing) {
  Markers().SetPlayToTick(480);
  notifier.ClearRecords();
  Markers().SetPlayToTick(480);
  EXPECT_TRUE(notifier.objectEvents.empty());
}

TEST_F(PlayMarkerSetTest, RemovingAMarkerHidesItAndTheMarkersAfterIt) {
  Markers().SetPlayFromTick(0);
  Markers().SetPlayToTick(480);
  Markers().SetRecordFromTick(240);
  Markers().SetRecordToTick(360);
  const auto playTo = MarkerOfKind(playmarkerkind::kPlayTo);
  // Detaching play to also hides both record markers, yet they keep their ticks: adding it back
  // brings 240 and 360 out again.
  song->DetachFromList(playTo, 0);
  EXPECT_EQ(MarkerTicks(), (Ticks{0, -1, -1, -1}));
  EXPECT_FALSE(song->Contains(playTo));
  song->AddToList(playTo);
  EXPECT_EQ(MarkerTicks(), (Ticks{0, 480, 240, 360}));
}

TEST_F(PlayMarkerSetTest, FindObjectByIdFindsHiddenMarkers) {
  const auto recordTo = MarkerOfKind(playmarkerkind::kRecordTo);
  ASSERT_NE(recordTo, nullptr);
  EXPECT_EQ(Markers().FindObjectById(recordTo->GetId()), recordTo);
  EXPECT_FALSE(Markers().Shows(*recordTo));
  EXPECT_EQ(Markers().FindObjectById(0), nullptr);
}

TEST_F(PlayMarkerSetTest, MovingAMarkerIsUndoneThroughTheSong) {
  // Placed before the operation starts, so undo returns to 0 and not to -1.
  Markers().SetPlayFromTick(0);
  song->StartNewOperation("Move Play Marker", kUndoableOperation);
  Markers().SetPlayFromTick(960);
  song->Undo();
  EXPECT_EQ(Markers().GetPlayFromTick(), 0);
  song->Redo();
  EXPECT_EQ(Markers().GetPlayFromTick(), 960);
}

}  // namespace
}  // namespace qv::test
