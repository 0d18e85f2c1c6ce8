#include "qvcore/edits/tupletedits.h"

#include <gtest/gtest.h>

#include "qvcore/model/songeditsfixture.h"

namespace qv::test {
namespace {

class TupletEditsTest : public SongEditsTest {
 protected:
  std::shared_ptr<FakeTuplet> Prototype() {
    return std::make_shared<FakeTuplet>(
        ConnectorOwner{&context, song, &notifier, &undoManager, {}, {}}, nullptr, nullptr,
        CurveShape{}, 22);
  }
  static std::vector<Tick> Offsets(const std::vector<std::shared_ptr<EditNote>>& notes) {
    std::vector<Tick> offsets;
    for (const auto& note : notes) offsets.push_back(note->GetPlayDurationTickOffset());
    return offsets;
  }
  bool MakeTuplet(int flipMode = 0) {
    song->StartNewOperation("Add Tuplet", kUndoableOperation);
    return TupletEdits::MakeTuplet(*song, *Prototype(), song->GetSelectList(), flipMode,
                                   [](int) { return true; });
  }
};

TEST_F(TupletEditsTest, ThreeQuaversBecomeATripletAndBack) {
  const std::vector notes{AddNote(0), AddNote(120), AddNote(240)};
  Select(notes[0], notes[1], notes[2]);

  ASSERT_TRUE(MakeTuplet());
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 80, 160}));
  EXPECT_EQ(Offsets(notes), (std::vector<Tick>{-40, -40, -40}));
  for (const auto& note : notes) EXPECT_EQ(note->GetTripletFlag(), 1);
  const auto tuplet = notes[0]->GetTripletRight();
  ASSERT_TRUE(tuplet);
  EXPECT_EQ(tuplet->GetTieTo(), notes[2]);

  ASSERT_TRUE(TupletEdits::RemoveTuplet(*song, *notes[0], *notes[2]));
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 120, 240}));
  EXPECT_EQ(Offsets(notes), (std::vector<Tick>{0, 0, 0}));
  for (const auto& note : notes) EXPECT_EQ(note->GetTripletFlag(), 0);
}

TEST_F(TupletEditsTest, UndoRestoresTheNotesExactly) {
  const std::vector notes{AddNote(0), AddNote(120), AddNote(240)};
  Select(notes[0], notes[1], notes[2]);
  ASSERT_TRUE(MakeTuplet());
  song->Undo();
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 120, 240}));
  EXPECT_EQ(Offsets(notes), (std::vector<Tick>{0, 0, 0}));
  EXPECT_FALSE(notes[0]->GetTripletRight());
}

TEST_F(TupletEditsTest, TwoSelectedEndsTakeInTheNotesBetweenOnTheirTrackAndStave) {
  const std::vector notes{AddNote(0), AddNote(120), AddNote(240)};
  const auto otherStave = AddNote(120, 35, 120, 0, 1);
  const auto otherTrack = AddNote(120, 37, 120, 1, 0);
  Select(notes[0], notes[2]);
  ASSERT_TRUE(MakeTuplet());
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 80, 160}));
  EXPECT_EQ(otherStave->GetTick(), 120);
  EXPECT_EQ(otherTrack->GetTick(), 120);
}

TEST_F(TupletEditsTest, NotesAlreadyInATupletAreNotMovedAgain) {
  const std::vector notes{AddNote(0), AddNote(120), AddNote(240)};
  notes[1]->SetTripletFlag(1);
  Select(notes[0], notes[1], notes[2]);
  ASSERT_TRUE(MakeTuplet());
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 120, 160}));
  EXPECT_EQ(notes[1]->GetPlayDurationTickOffset(), 0);
}

TEST_F(TupletEditsTest, RefusedWithoutTimedObjectsOrNotes) {
  EXPECT_FALSE(MakeTuplet());
  const auto unplaced = AddNote(kNoTick);
  Select(unplaced);
  EXPECT_FALSE(MakeTuplet());
  const auto lone = AddNote(480, 35, 120, 1, 1);
  const auto first = AddNote(0);
  EXPECT_FALSE(TupletEdits::RemoveTuplet(*song, *lone, *first));
}

TEST_F(TupletEditsTest, FlipModeTurnsTheNewTuplet) {
  const std::vector notes{AddNote(0), AddNote(120), AddNote(240)};
  Select(notes[0], notes[1], notes[2]);
  ASSERT_TRUE(MakeTuplet(1));
  EXPECT_EQ(notes[0]->GetTripletRight()->GetOrientation(), 1 - notes[0]->GetOrientation());
}

}  // namespace
}  // namespace qv::test
