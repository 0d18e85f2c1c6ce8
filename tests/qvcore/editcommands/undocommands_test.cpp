/*
 * Runs the undo, selection and edit-selected commands by their numeric ids, as a menu would, and
 * checks the song, the selection, the display state and the undo history afterwards. Commands that
 * change the song must leave one named undo step, while changes of selection alone must leave
 * none. Two tests also call MakeSelectArgs or MakeCriteria directly, to see how the texts in the
 * Select dialog become search limits.
 */
#include "qvcore/frame/undocommands.h"

#include <gtest/gtest.h>

#include <limits>

#include "editcommandsfixture.h"
#include "qvcore/model/selectcriteria.h"

namespace qv::test {
namespace {

constexpr int kUndo = 24321;
constexpr int kRedo = 24329;
constexpr int kSelectAll = 210;
constexpr int kSelect = 212;
constexpr int kDeselectAll = 211;
constexpr int kClear = 24326;
constexpr int kEditSelected = 216;
constexpr int kEditSelectedLyrics = 32808;

using UndoCommandsTest = EditCommandsTest;

TEST_F(UndoCommandsTest, SelectAllClearIsOneStepThatUndoAndRedoRepeatExactly) {
  AddNote(0);
  AddNote(240, 37);
  AddNote(480, 30, 240, 1, 1);
  // Taken before Select All, and the single step expected afterwards is named "Clear", so
  // selecting must not add a step of its own.
  const State before = Snapshot();
  Run(kSelectAll);
  EXPECT_EQ(song->SelectionSize(), 5U);  // three notes and the staves' clefs
  Run(kClear);
  EXPECT_EQ(song->GetNoteList().size(), 0U);
  ExpectOneUndoStep(before, "Clear");
}

TEST_F(UndoCommandsTest, UndoRebuildsOnceWithDisplayUpdatesSuppressedMeanwhile) {
  const auto note = AddNote(0);
  Select(note);
  Run(kClear);
  // Reset after Clear, so that a true value later can only come from the undo.
  displayList.needsRebuild = false;
  bool suppressedDuringUndo = false;
  // The callback runs while the undo is still changing the song, the only moment at which the
  // suppression can be observed; once Run returns it has been lifted.
  const auto connection = notifier.Subscribe([&](ActionType, const IPersistable*) {
    suppressedDuringUndo = commands->GetDisplayUpdates().IsSuppressed();
  });
  Run(kUndo);
  EXPECT_TRUE(suppressedDuringUndo);
  EXPECT_FALSE(commands->GetDisplayUpdates().IsSuppressed());
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_TRUE(song->Contains(note));
}

// Having nothing to undo or redo is no error: the display is still marked for rebuilding and no
// message box appears.
TEST_F(UndoCommandsTest, UndoWithEmptyHistoryStillRebuilds) {
  displayList.needsRebuild = false;
  Run(kUndo);
  Run(kRedo);
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_TRUE(messageBox.shown.empty());
}

TEST_F(UndoCommandsTest, DeselectAllEmptiesTheSelectionWithoutAnUndoStep) {
  Select(AddNote(0), AddNote(240));
  // Counted after the notes are added, so that only an entry made by the command itself could
  // alter the number.
  const auto entries = undoManager.GetUndo().UndoCount();
  Run(kDeselectAll);
  EXPECT_EQ(song->SelectionSize(), 0U);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
}

TEST_F(UndoCommandsTest, SelectWithEveryBoxAllSelectsEverythingBetweenStepsZeroAnd83) {
  const auto low = AddNote(0, 2);
  const auto high = AddNote(240, 80);
  Select(low);
  // With adding switched off, the old selection cannot help the result; the high note, never
  // selected by hand, must be found by the criteria.
  dialogs.editSelect = [](dlg::SelectArgs& args) { args.settings.addToExistingSelection = false; };
  Run(kSelect);
  // The fresh lists end in "[all]", shown.
  EXPECT_EQ(dialogs.shownSelect.tracks.items,
            (std::vector<std::string>{"Piano", "Bass", "[all]"}));
  EXPECT_EQ(dialogs.shownSelect.lowOctave.items.front(), "2");
  EXPECT_EQ(dialogs.shownSelect.lowPitch.selection, "[all]");
  EXPECT_EQ(dialogs.shownSelect.patch.items[2], "[Use Patch from Layer]");
  EXPECT_EQ(dialogs.shownSelect.settings.lowAccidental, 2);

  std::string error;
  // The arguments are converted as the dialog first showed them, so "[all]" turns into the widest
  // limits, and a null track or stave means no restriction.
  const auto criteria =
      commands->GetEditCommands().GetUndoCommands().MakeCriteria(dialogs.shownSelect, error);
  ASSERT_TRUE(criteria);
  EXPECT_EQ(criteria->tickFrom, 0);
  EXPECT_EQ(criteria->tickTo, std::numeric_limits<Tick>::max());
  EXPECT_EQ(criteria->pitchFrom, 0);
  // Steps count seven to an octave, so twelve octaves run from 0 to 12 * 7 - 1 = 83.
  EXPECT_EQ(criteria->pitchTo, 83);
  EXPECT_EQ(criteria->extra1, 0);
  EXPECT_EQ(criteria->extra2, 65534);
  EXPECT_FALSE(criteria->track);
  EXPECT_FALSE(criteria->stave);
  EXPECT_TRUE(song->GetSelectList().Contains(high));
}

TEST_F(UndoCommandsTest, SelectCriteriaReadTheBoxes) {
  // With this flag the pitch limits are MIDI numbers, twelve to an octave, instead of steps. Step
  // 83 is 11 * 7 + 6, which becomes 11 * 12 + 11 = 143.
  flags.useMidiForNoteComparison = true;
  dlg::SelectArgs args = commands->GetEditCommands().GetUndoCommands().MakeSelectArgs();
  args.settings.lowBeat = "2:1:0";
  args.tracks.selection = "Bass";
  args.duration.selection = "Minim";
  args.patch.selection = "Bright Acoustic Piano";
  std::string error;
  const auto criteria = commands->GetEditCommands().GetUndoCommands().MakeCriteria(args, error);
  ASSERT_TRUE(criteria) << error;
  // "2:1:0" is the start of the second bar, one bar of 960 ticks in; a minim is half of that, 480.
  EXPECT_EQ(criteria->tickFrom, 960);
  EXPECT_EQ(criteria->track, tracks[1]);
  EXPECT_EQ(criteria->extra1, 480);
  // General MIDI numbers its programs from 0 here, so Bright Acoustic Piano, the second, is 1.
  EXPECT_EQ(criteria->extra2, 1);
  EXPECT_EQ(criteria->pitchFrom, 0);    // MIDI of step 0 (C of octave 0)
  EXPECT_EQ(criteria->pitchTo, 143);    // MIDI of step 83 (B of octave 11)
}

TEST_F(UndoCommandsTest, SelectRefusesATextItCannotReadAndChangesNothing) {
  Select(AddNote(0));
  dialogs.editSelect = [](dlg::SelectArgs& args) { args.lowOctave.selection = "x"; };
  Run(kSelect);
  // The bad text is reported in quotes, and the selection made beforehand survives because nothing
  // is searched.
  EXPECT_EQ(Shown(), std::vector<std::string>{"\"x\" is not an octave."});
  EXPECT_EQ(song->SelectionSize(), 1U);
}

TEST_F(UndoCommandsTest, EditSelectedShowsCommonValuesAndAppliesTheChangedOnes) {
  const auto first = AddNote(0, 35);
  const auto second = AddNote(240, 37);
  Select(first, second);
  const State before = Snapshot();
  // Only the velocity box is changed; the other boxes go back as shown and must not be applied to
  // the notes.
  dialogs.editEditSelected = [](dlg::EditSelectedDlgArgs& args) {
    args.boxes[dlg::EditSelectedDlgArgs::Velocity].selection = "100";
  };
  Run(kEditSelected);
  using Box = dlg::EditSelectedDlgArgs::Box;
  // A box shows a value when the selected notes share it, here velocity 64, and "[multiple]" when
  // they differ, as the beats at ticks 0 and 240 do.
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Velocity].selection, "64");
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Track].selection, "Piano");
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Beat].selection, "[multiple]");
  EXPECT_EQ(first->GetVelocity(), 100);
  EXPECT_EQ(second->GetVelocity(), 100);
  EXPECT_FALSE(context.GetEditSelectedSettings().trackHasChanged);
  EXPECT_EQ(context.GetEditSelectedSettings().velocity, "100");
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Edit Selected");
}

TEST_F(UndoCommandsTest, EditSelectedWhilePlayingOrCancelledDoesNothing) {
  Select(AddNote(0));
  // Status 0 stands for playing: neither command may open its dialog, so the recorded key type
  // stays 0. With status 2 the dialog does open and records 8, which shows that the later lack of
  // an undo entry is due to the cancel.
  context.playerStatus = 0;
  Run(kEditSelected);
  Run(kEditSelectedLyrics);
  EXPECT_EQ(dialogs.shownKeyType, 0);
  context.playerStatus = 2;
  dialogs.answer = false;
  const auto entries = undoManager.GetUndo().UndoCount();
  Run(kEditSelected);
  EXPECT_EQ(dialogs.shownKeyType, 8);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
}

TEST_F(UndoCommandsTest, EditSelectedLyricsWithoutLyricsSaysSo) {
  Select(AddNote(0));
  // The selection holds a note but no lyric, so the command explains itself in a message box and
  // never opens the lyric dialog.
  Run(kEditSelectedLyrics);
  EXPECT_EQ(Shown(), std::vector<std::string>{"no lyrics are selected"});
  EXPECT_EQ(dialogs.lyricDialogs, 0);
}

}  // namespace
}  // namespace qv::test
