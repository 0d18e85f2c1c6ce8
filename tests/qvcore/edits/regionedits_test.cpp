/*
 * Checks that DeleteRegion and InsertRegion remove or open up a stretch of time starting at the
 * marker, on one stave or, when the stave is null, on all of them. The fixture sets the marker,
 * AddNotes lays notes around the region's edges, and the tests compare note ticks and list
 * membership after the edit and, in some cases, after Undo.
 */
#include "qvcore/edits/regionedits.h"

#include <gtest/gtest.h>

#include "qvcore/model/songeditsfixture.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {
namespace {

class RegionEditsTest : public SongEditsTest {
 protected:
  RegionEditsTest() { stateFactory.GetEditState().markerPosition.tick = 960; }

  // Notes on the upper stave, and one on the lower stave inside the region.
  void AddNotes() {
    // With the marker at 960 and bars of 960 ticks, 960 and 1919 are the first and last ticks of
    // the deleted bar and 1920 the first after it, so an error of one tick at either end shows.
    for (Tick tick : {0, 960, 1919, 1920, 2880}) upper.push_back(AddNote(tick));
    lower = AddNote(1000, 35, 120, 0, 1);
  }

  std::vector<std::shared_ptr<EditNote>> upper;
  std::shared_ptr<EditNote> lower;
};

TEST_F(RegionEditsTest, DeleteRegionOnOneStaveDeletesOneBarAndPullsTheRestBack) {
  AddNotes();
  RegionEdits::DeleteRegion(*song, MarkerTick(*song), {1, 0, 0}, staves[0]);

  EXPECT_EQ(Operations(), std::vector<std::string>{"Delete Region"});
  EXPECT_FALSE(InNoteList(upper[1]));
  EXPECT_FALSE(InNoteList(upper[2]));
  EXPECT_EQ(upper[0]->GetTick(), 0);
  EXPECT_EQ(upper[3]->GetTick(), 960);
  EXPECT_EQ(upper[4]->GetTick(), 1920);
  EXPECT_EQ(lower->GetTick(), 1000);
  EXPECT_EQ(NoteListCount(), 4);

  song->Undo();
  EXPECT_EQ(NoteListCount(), 6);
  EXPECT_EQ(Ticks(upper), (std::vector<Tick>{0, 960, 1919, 1920, 2880}));
  EXPECT_TRUE(InNoteList(upper[2]));
}

TEST_F(RegionEditsTest, DeleteRegionOnAllStavesTakesEveryStave) {
  AddNotes();
  RegionEdits::DeleteRegion(*song, MarkerTick(*song), {0, 2, 0},
                            nullptr);  // two beats: 960 to 1439
  EXPECT_FALSE(InNoteList(upper[1]));
  EXPECT_FALSE(InNoteList(lower));
  EXPECT_EQ(upper[2]->GetTick(), 1919 - 480);
}

TEST_F(RegionEditsTest, ZeroLengthDoesNothing) {
  AddNotes();
  RegionEdits::DeleteRegion(*song, MarkerTick(*song), {}, nullptr);
  RegionEdits::InsertRegion(*song, MarkerTick(*song), {}, nullptr);
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(NoteListCount(), 6);
}

TEST_F(RegionEditsTest, InsertRegionMovesTheObjectAtTheCurrentPosition) {
  AddNotes();
  RegionEdits::InsertRegion(*song, MarkerTick(*song), {1, 0, 0}, staves[0]);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Insert Region"});
  // The note exactly at the marker moves with those after it, 960 to 1920; on this stave only the
  // one at 0 stays.
  EXPECT_EQ(Ticks(upper), (std::vector<Tick>{0, 1920, 2879, 2880, 3840}));
  EXPECT_EQ(lower->GetTick(), 1000);
  song->Undo();
  EXPECT_EQ(Ticks(upper), (std::vector<Tick>{0, 960, 1919, 1920, 2880}));
}

TEST_F(RegionEditsTest, MeterOfZerosCountsAsCommonTime) {
  song->AddToList(
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0, 0, 0, false));
  AddNotes();
  // Taken literally, the zeros would give a bar of no length; as 4/4 it is still 960 ticks, so
  // 1920 comes back to 960.
  RegionEdits::DeleteRegion(*song, MarkerTick(*song), {1, 0, 0}, staves[0]);
  EXPECT_FALSE(InNoteList(upper[1]));
  EXPECT_EQ(upper[3]->GetTick(), 960);
}

TEST_F(RegionEditsTest, UnsetPositionStartsAtTheBeginning) {
  const auto unplaced = AddNote(kNoTick);
  const auto first = AddNote(0);
  stateFactory.GetEditState().markerPosition.tick = kNoTick;
  // The unset marker gives a region of one beat from tick 0, so the note at 0 goes, while the note
  // without a tick lies in no region.
  RegionEdits::DeleteRegion(*song, MarkerTick(*song), {0, 1, 0}, nullptr);
  EXPECT_TRUE(InNoteList(unplaced));
  EXPECT_FALSE(InNoteList(first));
}

}  // namespace
}  // namespace qv::test
