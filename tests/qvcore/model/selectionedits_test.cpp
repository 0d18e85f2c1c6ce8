/*
 * Runs edits on a song's selected objects and checks which of them start a named operation, reach
 * the notes or ask the user first. Tests select through the fixture, call the song, then read the
 * recorded operations, the notes' own counters and the message box's questions. Settings that can
 * change nothing leave no operation, while quantising an empty selection still records one.
 */
#include "qvcore/model/selectionedits.h"

#include <gtest/gtest.h>

#include "qvcore/dlg/editselectedargs.h"
#include "songeditsfixture.h"

namespace qv::test {
namespace {

using SelectionEditsTest = SongEditsTest;

TEST_F(SelectionEditsTest, QuantiseRunsOnlyWhenItCanChangeSomething) {
  const auto note = AddNote(10);
  Select(note);
  struct Row {
    const char* name;
    // Grid, whether to move positions, and the duration mode. Moving positions and mode 2 need a
    // grid other than 0; mode 1 takes lengths from a table and so runs with grid 0.
    QuantiseSettings settings;
    bool runs;
  };
  const Row rows[] = {
      {"grid 0, durations from the table", {0, false, 1}, true},
      {"grid 120, nothing to quantise", {120, false, 0}, false},
      {"grid 0, positions", {0, true, 0}, false},
      {"grid 0, durations to the grid", {0, false, 2}, false},
      {"grid 120, positions", {120, true, 0}, true},
      {"grid 120, durations to the grid", {120, false, 2}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The note and the notifier are shared by the rows, so both records are emptied first.
    note->quantiseCalls.clear();
    notifier.ClearRecords();
    song->Quantise(row.settings.grid, row.settings.quantisePositions, row.settings.durationMode,
                   7);
    // Has to end the test on a mismatch, since quantiseCalls[0] is read below.
    ASSERT_EQ(note->quantiseCalls.size(), row.runs ? 1U : 0U);
    EXPECT_EQ(Operations(), row.runs ? std::vector<std::string>{"Quantise"}
                                     : std::vector<std::string>{});
    if (row.runs) {
      EXPECT_EQ(note->quantiseCalls[0].grid, row.settings.grid);
      EXPECT_EQ(note->lastPassOn, 7);
    }
  }
}

TEST_F(SelectionEditsTest, QuantiseWithAnEmptySelectionLeavesAnEmptyOperation) {
  // Whether to run depends on the settings, not on the selection, so the operation starts with
  // nothing to work on.
  song->Quantise(120, true, 0, 0);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Quantise"});
}

TEST_F(SelectionEditsTest, ShiftMovesPlacedObjectsByBarsAndUndoRestoresThem) {
  const auto placed = AddNote(240);
  // Has no place to move from; adding a bar of 960 to kNoTick would turn it into a position.
  const auto unplaced = AddNote(kNoTick);
  Select(placed, unplaced);

  song->Shift(0, 0);
  EXPECT_TRUE(Operations().empty());

  song->Shift(1, 0);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Shift"});
  EXPECT_EQ(placed->GetTick(), 960 + 240);
  EXPECT_EQ(unplaced->GetTick(), kNoTick);

  song->Undo();
  EXPECT_EQ(placed->GetTick(), 240);
}

TEST_F(SelectionEditsTest, StaveChangeOfAttachedNotesNeedsTheUsersYes) {
  const auto first = AddNote(0);
  const auto second = AddNote(240);
  ASSERT_TRUE(first->AddTie(second, [](int) { return true; }));
  Select(first);
  dlg::EditSelectedArgs args;
  args.staveName = "Lower";
  args.staveChange = true;
  // Marks the pitch as differing between notes, so the edit leaves it alone and the stave is what
  // changes.
  args.octave = dlg::kMultipleValues;
  args.noteName = dlg::kMultipleValues;

  // The question comes before the operation starts, so turning it down leaves neither an operation
  // nor a moved note.
  song->EditSelected(args, 0);
  ASSERT_EQ(messageBox.questions.size(), 1U);
  EXPECT_EQ(messageBox.questions[0],
            "Some notes have attachments. Do you wish to remove the notes from the attachments "
            "so that they can be changed to different staves?");
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(first->GetStave(), staves[0]);

  // With this answer the same call goes through.
  messageBox.answer = 6;
  song->EditSelected(args, 0);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Edit Selected"});
  EXPECT_EQ(first->GetStave(), staves[1]);
}

TEST_F(SelectionEditsTest, PitchTextsApplyWhenBothAreGivenOrEitherIsRelative) {
  const auto note = AddNote(0);
  Select(note);
  struct Row {
    const char* name;
    const char* octave;
    const char* noteName;
    bool applies;
  };
  // An absolute pitch needs both texts: C without an octave names no single pitch. A relative text
  // such as +1 or -1 builds on the note's own pitch, so one is enough.
  const Row rows[] = {
      {"both given", "4", "C", true},
      {"octave differs between notes", dlg::kMultipleValues, "C", false},
      {"both differ", dlg::kMultipleValues, dlg::kMultipleValues, false},
      {"relative note name", dlg::kMultipleValues, "+1", true},
      {"relative octave", "-1", dlg::kMultipleValues, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    note->pitchEdits = 0;
    dlg::EditSelectedArgs args;
    args.position = dlg::kMultipleValues;
    args.trackName = dlg::kMultipleValues;
    args.staveName = dlg::kMultipleValues;
    args.channel = dlg::kMultipleValues;
    args.octave = row.octave;
    args.noteName = row.noteName;
    song->EditSelected(args, 0);
    EXPECT_EQ(note->pitchEdits, row.applies ? 1 : 0);
  }
}

TEST_F(SelectionEditsTest, AutoBeamDetachesConnectorsThatNoLongerFit) {
  const auto first = AddNote(0);
  const auto second = AddNote(240);
  ASSERT_TRUE(first->AddSlur(second, [](int) { return true; }));
  const auto slur = first->GetSlurRight();
  ASSERT_TRUE(slur);
  song->StartNewOperation("move", kUndoableOperation);
  // Set directly on the note, past the question that EditSelected would ask, so the slur is left
  // joining notes on two staves.
  second->SetStave(staves[1]);
  Select(first, slur);

  song->AutoBeam();
  // The slur has to leave the selection along with the song, or the list would hold an object the
  // song no longer has.
  EXPECT_FALSE(song->Contains(slur));
  EXPECT_FALSE(song->GetSelectList().Contains(static_cast<const ISelectable*>(slur.get())));
}

}  // namespace
}  // namespace qv::test
