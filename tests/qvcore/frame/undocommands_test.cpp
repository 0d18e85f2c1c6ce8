/*
 * Drives undo, redo, selection and the edit-selected commands by command id and checks the song,
 * the selection, the undo history and the messages shown. A test prepares notes or lyrics, sets a
 * callback that plays the user's typing in a dialog, runs the command, then reads what the dialog
 * was given and what became of the song. The dialog's arguments are recorded before the callback
 * changes them. Some tests skip the dialog and turn its texts into criteria or edit data directly,
 * to see the exact numbers.
 */
#include "qvcore/frame/undocommands.h"

#include <gtest/gtest.h>

#include <limits>

#include "editcommandsfixture.h"
#include "qvcore/dlg/selectedlyricseditor.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/symbols/lyric.h"

namespace qv::test {
namespace {

constexpr int kUndo = cmd::Undo;
constexpr int kRedo = cmd::Redo;
constexpr int kSelectAll = cmd::SelectAll;
constexpr int kSelect = cmd::Select;
constexpr int kDeselectAll = cmd::DeselectAll;
constexpr int kClear = cmd::Clear;
constexpr int kEditSelected = cmd::EditSelected;
constexpr int kEditSelectedLyrics = cmd::EditSelectedLyrics;

using UndoCommandsTest = EditCommandsTest;

TEST_F(UndoCommandsTest, SelectAllClearIsOneStepThatUndoAndRedoRepeatExactly) {
  AddNote(0);
  AddNote(240, 37);
  AddNote(480, 30, 240, 1, 1);
  const State before = Snapshot();
  Run(kSelectAll);
  EXPECT_EQ(song->SelectionSize(), 5U);  // three notes and the staves' clefs
  Run(kClear);
  EXPECT_EQ(song->GetNoteList().size(), 0U);
  ExpectOneUndoStep(before, "Clear");
}

// The subscriber samples the suppression state whenever a change is announced during the undo, and
// the flag keeps the last sample. It starts false, so an undo that announced nothing would fail
// too.
TEST_F(UndoCommandsTest, UndoRebuildsOnceWithDisplayUpdatesSuppressedMeanwhile) {
  const auto note = AddNote(0);
  Select(note);
  Run(kClear);
  // Reset after the Clear, so that a rebuild request seen at the end comes from the undo.
  displayList.needsRebuild = false;
  bool suppressedDuringUndo = false;
  const auto connection = notifier.Subscribe([&](ActionType, const IPersistable*) {
    suppressedDuringUndo = commands->GetDisplayUpdates().IsSuppressed();
  });
  Run(kUndo);
  EXPECT_TRUE(suppressedDuringUndo);
  EXPECT_FALSE(commands->GetDisplayUpdates().IsSuppressed());
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_TRUE(song->Contains(note));
}

// Nothing to undo or redo is no error: no message appears, and a rebuild is still requested.
TEST_F(UndoCommandsTest, UndoWithEmptyHistoryStillRebuilds) {
  displayList.needsRebuild = false;
  Run(kUndo);
  Run(kRedo);
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_TRUE(messageBox.shown.empty());
}

TEST_F(UndoCommandsTest, DeselectAllEmptiesTheSelectionWithoutAnUndoStep) {
  Select(AddNote(0), AddNote(240));
  // Counted after the notes are selected, so only the deselect command can make a difference.
  const auto entries = undoManager.GetUndo().UndoCount();
  Run(kDeselectAll);
  EXPECT_EQ(song->SelectionSize(), 0U);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
}

// A step number is 7 * (octave + 1) plus the place in the scale, C being 0. Middle C, octave 4, is
// 35, so C of octave 0 is 7 and B of octave 11 is 7 * 12 + 6 = 90. Step 80 lies inside these
// bounds, step 2 below them.
TEST_F(UndoCommandsTest, SelectWithEveryBoxAllSelectsEverythingBetweenSteps7And90) {
  const auto low = AddNote(0, 2);
  const auto high = AddNote(240, 80);
  Select(low);
  dialogs.editSelect = [](records::SelectArgs& args) {
    args.settings.addToExistingSelection = false;
  };
  Run(kSelect);
  // The fresh lists end in "[all]", shown.
  EXPECT_EQ(dialogs.shownSelect.tracks.strings,
            (std::vector<std::string>{"Piano", "Bass", "[all]"}));
  EXPECT_EQ(dialogs.shownSelect.lowOctave.strings.front(), "2");
  EXPECT_EQ(dialogs.shownSelect.lowPitch.selectionText, "[all]");
  EXPECT_EQ(dialogs.shownSelect.patch.strings[2], "[Use Patch from Layer]");
  EXPECT_EQ(dialogs.shownSelect.settings.lowAccidental, 2);

  std::string error;
  // Turns the recorded dialog contents into criteria once more, because the command itself reveals
  // only the resulting selection and not the bounds it used.
  const auto criteria =
      commands->GetEditCommands().GetUndoCommands().MakeCriteria(dialogs.shownSelect, error);
  ASSERT_TRUE(criteria);
  EXPECT_EQ(criteria->tickFrom, 0);
  EXPECT_EQ(criteria->tickTo, std::numeric_limits<Tick>::max());
  // Octave "[all]" runs from C of octave 0 to B of octave 11, middle C being octave 4.
  EXPECT_EQ(criteria->pitchFrom, 7);
  EXPECT_EQ(criteria->pitchTo, 90);
  // With every box at "[all]" the duration value is 0 and the patch value 65534. That differs from
  // the 65535 which "[Use Patch from Layer]" gives, so the two choices stay distinct.
  EXPECT_EQ(criteria->extra1, 0);
  EXPECT_EQ(criteria->extra2, 65534);
  // A null track or stave means that the criteria do not restrict it.
  EXPECT_FALSE(criteria->track);
  EXPECT_FALSE(criteria->stave);
  EXPECT_TRUE(song->GetSelectList().Contains(high));
}

TEST_F(UndoCommandsTest, SelectCriteriaReadTheBoxes) {
  // Switches the pitch bounds from steps to MIDI numbers, where C of an octave is 12 * (octave +
  // 1): 12 for octave 0, and 12 * 12 + 11 = 155 for B of octave 11.
  flags.useMidiForNoteComparison = true;
  records::SelectArgs args = commands->GetEditCommands().GetUndoCommands().MakeSelectArgs();
  args.settings.lowBeat = "2:1:0";
  args.tracks.selectionText = "Bass";
  args.duration.selectionText = "Minim";
  args.patch.selectionText = "Bright Acoustic Piano";
  std::string error;
  const auto criteria = commands->GetEditCommands().GetUndoCommands().MakeCriteria(args, error);
  ASSERT_TRUE(criteria) << error;
  // Bars and beats count from 1 and a bar here has 960 ticks, so "2:1:0" is one full bar after the
  // start.
  EXPECT_EQ(criteria->tickFrom, 960);
  EXPECT_EQ(criteria->track, tracks[1]);
  // The duration goes into extra1, a minim being half of the 960-tick bar. The patch goes into
  // extra2 counted from 0, so the second General MIDI program gives 1.
  EXPECT_EQ(criteria->extra1, 480);
  EXPECT_EQ(criteria->extra2, 1);
  EXPECT_EQ(criteria->pitchFrom, 12);  // C of octave 0
  EXPECT_EQ(criteria->pitchTo, 155);   // B of octave 11
}

TEST_F(UndoCommandsTest, SelectWithEmptyPitchBoxesKeepsEveryPitch) {
  // Whatever file was read last: a note the song holds is never outside "every pitch".
  for (const bool midi : {false, true}) {
    SCOPED_TRACE(midi ? "MIDI numbers" : "steps");
    flags.useMidiForNoteComparison = midi;
    records::SelectArgs args = commands->GetEditCommands().GetUndoCommands().MakeSelectArgs();
    // An empty octave box differs from "[all]": it lifts the bounds to the whole integer range in
    // both modes, where "[all]" would still leave out a note at step 2.
    args.lowOctave.selectionText = args.highOctave.selectionText = "";
    std::string error;
    const auto criteria = commands->GetEditCommands().GetUndoCommands().MakeCriteria(args, error);
    ASSERT_TRUE(criteria) << error;
    EXPECT_EQ(criteria->pitchFrom, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(criteria->pitchTo, std::numeric_limits<std::int32_t>::max());
  }
}

using SelectDialogChoices = UndoCommandsTest;

TEST_F(SelectDialogChoices, AddToExistingSelectionStaysAsLastChosen) {
  dialogs.editSelect = [](records::SelectArgs& args) {
    args.settings.addToExistingSelection = true;
  };
  Run(kSelect);
  // The second dialog runs without a callback, so the value it shows can only have been kept from
  // the first.
  dialogs.editSelect = nullptr;
  Run(kSelect);
  EXPECT_TRUE(dialogs.shownSelect.settings.addToExistingSelection);
}

TEST_F(SelectDialogChoices, DoubleAccidentalsMoveTheMidiBoundsByTwo) {
  flags.useMidiForNoteComparison = true;
  UndoCommands& undo = commands->GetEditCommands().GetUndoCommands();
  records::SelectArgs args = undo.MakeSelectArgs();
  // Both bounds start from C of octave 4, MIDI 60. The double flat lowers the first to 58 and the
  // double sharp raises the second to 62.
  args.lowOctave.selectionText = args.highOctave.selectionText = "4";
  args.lowPitch.selectionText = args.highPitch.selectionText = "C";
  args.settings.lowAccidental = 3;   // Dbl Fl
  args.settings.highAccidental = 4;  // Dbl Sh
  std::string error;
  const auto criteria = undo.MakeCriteria(args, error);
  ASSERT_TRUE(criteria) << error;
  EXPECT_EQ(criteria->pitchFrom, 58);
  EXPECT_EQ(criteria->pitchTo, 62);
}

TEST_F(UndoCommandsTest, SelectRefusesATextItCannotReadAndChangesNothing) {
  Select(AddNote(0));
  dialogs.editSelect = [](records::SelectArgs& args) { args.lowOctave.selectionText = "x"; };
  Run(kSelect);
  EXPECT_EQ(Shown(), std::vector<std::string>{"\"x\" is not an octave."});
  // The note selected earlier is still selected, so the old selection must not be emptied before
  // the texts have been read.
  EXPECT_EQ(song->SelectionSize(), 1U);
}

// The notes share track and velocity but differ in tick and pitch. A box shows a value only where
// the selection agrees on it, and "[multiple]" otherwise; only the velocity text is changed here.
TEST_F(UndoCommandsTest, EditSelectedShowsCommonValuesAndAppliesTheChangedOnes) {
  const auto first = AddNote(0, 35);
  const auto second = AddNote(240, 37);
  Select(first, second);
  const State before = Snapshot();
  dialogs.editEditSelected = [](records::EditSelectedDlgArgs& args) {
    args.boxes[records::EditSelectedDlgArgs::Velocity].selectionText = "100";
  };
  Run(kEditSelected);
  using Box = records::EditSelectedDlgArgs::Box;
  // Still the old value, since the dialog's contents are recorded before the callback types "100".
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Velocity].selectionText, "64");
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Track].selectionText, "Piano");
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Beat].selectionText, "[multiple]");
  EXPECT_EQ(first->GetVelocity(), 100);
  EXPECT_EQ(second->GetVelocity(), 100);
  // The track box was left as shown, so it does not count as changed, while the velocity text
  // typed is kept in the settings.
  EXPECT_FALSE(context.GetEditSelectedSettings().trackHasChanged);
  EXPECT_EQ(context.GetEditSelectedSettings().velocity, "100");
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Edit Selected");
}

TEST_F(UndoCommandsTest, EditSelectedWhilePlayingOrCancelledDoesNothing) {
  Select(AddNote(0));
  // Status 0 stands for playing and blocks both commands before a dialog opens; shownKeyType then
  // keeps its initial 0. With status 2 the dialog opens, and the cancelled answer alone has to
  // prevent the undo step.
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

TEST_F(UndoCommandsTest, EditSelectedWithNothingSelectedSaysWhatItEdits) {
  // The note exists but is not selected, so the message depends on the selection and not on an
  // empty song.
  AddNote(0);
  Run(kEditSelected);
  ASSERT_EQ(Shown().size(), 1U);
  EXPECT_NE(Shown().front().find("Nothing is selected"), std::string::npos) << Shown().front();
  EXPECT_NE(Shown().front().find("double-click"), std::string::npos);
  EXPECT_EQ(dialogs.shownKeyType, 0) << "no dialog";
  EXPECT_EQ(dialogs.lyricDialogs, 0);
}

TEST_F(UndoCommandsTest, EditSelectedLyricsWithoutLyricsSaysSo) {
  Select(AddNote(0));
  Run(kEditSelectedLyrics);
  EXPECT_EQ(Shown(), std::vector<std::string>{"no lyrics are selected"});
  EXPECT_EQ(dialogs.lyricDialogs, 0);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Adds lyrics to the notes of the base fixture, all on the first track and stave, so that edits of
// several lyrics have common values to show.
class SelectionDialogCommandsTest : public EditCommandsTest {
 protected:
  std::shared_ptr<Lyric> AddLyric(Tick tick, int pitch, const std::string& text) {
    auto lyric = std::make_shared<Lyric>(&context, song, &notifier, &undoManager, tracks[0],
                                         staves[0], tick, pitch, 0, text, SharedFont{}, 1);
    song->AddToList(lyric);
    return lyric;
  }
  UndoCommands& Commands() { return commands->GetEditCommands().GetUndoCommands(); }
};

TEST_F(SelectionDialogCommandsTest, SelectReadsBeatsPitchesAndPatchFromTheDialog) {
  const auto belowRange = AddNote(0, 35);  // C4
  const auto inRange = AddNote(240, 37);   // E4
  const auto aboveRange = AddNote(480, 42);
  Select(belowRange);
  dialogs.editSelect = [](records::SelectArgs& args) {
    // Octave 4 from D to B is steps 36 to 41. The notes at 35 and 42 lie just outside on either
    // side, and the one at 37 inside. The note at 35 was selected before and has to drop out.
    args.lowOctave.selectionText = args.highOctave.selectionText = "4";
    args.lowPitch.selectionText = "D";
    args.highPitch.selectionText = "B";
  };
  Run(kSelect);
  EXPECT_FALSE(song->GetSelectList().Contains(belowRange));
  EXPECT_TRUE(song->GetSelectList().Contains(inRange));
  EXPECT_FALSE(song->GetSelectList().Contains(aboveRange));

  records::SelectArgs args = Commands().MakeSelectArgs();
  std::string error;
  auto criteria = Commands().MakeCriteria(args, error);
  ASSERT_TRUE(criteria) << error;
  EXPECT_EQ(criteria->tickFrom, 0);
  EXPECT_EQ(criteria->tickTo, 2147483647);
  args.patch.selectionText = "[Use Patch from Layer]";
  // Parts left out of a beat text count as the first beat and tick 0, so "1" is tick 0 and "3:2"
  // is two bars plus one beat of 240 ticks, 2160.
  args.settings.lowBeat = "1";
  args.settings.highBeat = "3:2";
  criteria = Commands().MakeCriteria(args, error);
  ASSERT_TRUE(criteria) << error;
  EXPECT_EQ(criteria->extra2, 65535);
  EXPECT_EQ(criteria->tickFrom, 0);
  EXPECT_EQ(criteria->tickTo, 2 * 960 + 240);  // second beat of the third bar
}

TEST_F(SelectionDialogCommandsTest, SelectRefusesABeatTooLargeForAnInt) {
  const auto note = AddNote(0);
  Select(note);
  // The number is above 2147483647, the largest 32-bit int. It has to be reported, with the
  // selection left as it was.
  dialogs.editSelect = [](records::SelectArgs& args) { args.settings.lowBeat = "99999999999"; };
  Run(kSelect);
  ASSERT_EQ(Shown().size(), 1U);
  EXPECT_EQ(song->SelectionSize(), 1U);
}

TEST_F(SelectionDialogCommandsTest, EditSelectedMovesPitchesByARelativeOctave) {
  const auto first = AddNote(0, 35);     // MIDI 60
  const auto second = AddNote(240, 37);  // MIDI 64
  Select(first, second);
  const State before = Snapshot();
  dialogs.editEditSelected = [](records::EditSelectedDlgArgs& args) {
    // The sign makes the octave relative, so each note moves by 24 semitones from its own pitch:
    // 60 to 84 and 64 to 88. Without a sign the text names an absolute octave.
    args.boxes[records::EditSelectedDlgArgs::Octave].selectionText = "+2";
  };
  Run(kEditSelected);
  EXPECT_EQ(first->GetMidiPitch(), 84);
  EXPECT_EQ(second->GetMidiPitch(), 88);
  ExpectOneUndoStep(before, "Edit Selected");
}

TEST_F(SelectionDialogCommandsTest, EditSelectedSetsAnAbsolutePitchWithItsAccidental) {
  const auto first = AddNote(0, 35);
  const auto second = AddNote(240, 37);
  Select(first, second);
  using Box = records::EditSelectedDlgArgs::Box;
  dialogs.editEditSelected = [](records::EditSelectedDlgArgs& args) {
    args.boxes[Box::Octave].selectionText = "5";
    args.boxes[Box::Note].selectionText = "D";
    args.settings.accidentIndex = 1;  // Sharp
  };
  Run(kEditSelected);
  // The summary names the common values: octave and note differ, the track is shared.
  EXPECT_EQ(dialogs.shownEditSelected.boxes[Box::Octave].selectionText, "[multiple]");
  for (const auto& note : {first, second}) {
    // D of octave 5 is step 7 * 6 + 1 = 43 and MIDI 12 * 6 + 2 = 74, which the sharp raises to 75.
    // Both notes end there whatever pitch they had.
    EXPECT_EQ(note->GetPitch(), 43);
    EXPECT_EQ(note->GetMidiPitch(), 75);
  }
}

// Channels are stored from 0 and shown from 1. An OK without a change must not store the shown 1
// in place of the 0.
TEST_F(SelectionDialogCommandsTest, EditSelectedShowsTheChannelOneBasedAndLeavesItAlone) {
  const auto note = AddNote(0);
  note->SetChannel(0);
  Select(note);
  Run(kEditSelected);
  EXPECT_EQ(dialogs.shownEditSelected.boxes[records::EditSelectedDlgArgs::Channel].selectionText,
            "1");
  EXPECT_EQ(note->GetChannel(), 0);
}

TEST_F(SelectionDialogCommandsTest, EditSelectedRefusesABadTextBeforeAnyChange) {
  using Box = records::EditSelectedDlgArgs::Box;
  struct Case {
    const char* name;
    Box box;
    const char* text;
  };
  const Case cases[] = {{"position", Box::Beat, "1:99999999999"},
                        {"octave", Box::Octave, "x"},
                        {"channel", Box::Channel, "+300"},
                        {"duration", Box::Duration, "Longa"},
                        {"play start", Box::PlayStart, "soon"}};
  const auto first = AddNote(0, 35);
  const auto second = AddNote(240, 37);
  Select(first, second);
  const State before = Snapshot();
  const auto entries = undoManager.GetUndo().UndoCount();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    messageBox.shown.clear();
    dialogs.editEditSelected = [&](records::EditSelectedDlgArgs& args) {
      // Two valid changes accompany the bad text in each row. If boxes were applied as they are
      // read, one of these would show up in the snapshot, so all texts have to be checked before
      // the first change.
      args.boxes[Box::Velocity].selectionText = "100";
      args.boxes[Box::Note].selectionText = "C";
      args.boxes[row.box].selectionText = row.text;
    };
    Run(kEditSelected);
    EXPECT_EQ(Shown().size(), 1U);
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
    ExpectSame(Snapshot(), before, "a refused edit changed the song");
  }
}

TEST_F(SelectionDialogCommandsTest, EditSelectedLyricsSetsTheIntegerPartOfY) {
  const auto first = AddLyric(0, 30, "la");
  const auto second = AddLyric(240, 31, "lo");
  Select(first, second);
  const State before = Snapshot();
  records::SelectedLyricsArgs shown;
  dialogs.editLyrics = [&](records::SelectedLyricsArgs& args) {
    // Copied before the change below, so the checks see what the dialog was given.
    shown = args;
    args.yPosition = "2.5";
  };
  Run(kEditSelectedLyrics);
  EXPECT_EQ(shown.text, "[multiple]");
  EXPECT_EQ(shown.yPosition, "[multiple]");
  EXPECT_EQ(shown.staves.selectionText, "Upper");
  EXPECT_EQ(shown.tracks.selectionText, "Piano");
  EXPECT_EQ(shown.alignment, 1);
  EXPECT_FALSE(shown.multipleFonts);
  // Only the 2 of "2.5" goes into the pitch. It is an absolute position, so lyrics from steps 30
  // and 31 both end at 37.
  EXPECT_EQ(first->GetPitch(), 37);
  EXPECT_EQ(second->GetPitch(), 37);
  // The text box kept "[multiple]", which means no change, so each lyric keeps its own words.
  EXPECT_EQ(first->GetText(), "la");
  EXPECT_EQ(second->GetText(), "lo");
  ExpectOneUndoStep(before, "Edit Selected Lyrics");
}

// With nothing but lyrics selected, the general edit command hands over to the lyrics dialog and
// its changes are applied from there.
TEST_F(SelectionDialogCommandsTest, EditSelectedOfLyricsOnlyOpensTheLyricsEditor) {
  const auto lyric = AddLyric(0, 30, "la");
  Select(lyric);
  dialogs.editLyrics = [](records::SelectedLyricsArgs& args) { args.text = "da"; };
  Run(kEditSelected);
  EXPECT_EQ(dialogs.lyricDialogs, 1);
  EXPECT_EQ(lyric->GetText(), "da");
}

TEST_F(SelectionDialogCommandsTest, EditSelectedLyricsRefusesAYTooLargeAndLeavesNoUndoStep) {
  const auto lyric = AddLyric(0, 30, "la");
  Select(lyric);
  const auto entries = undoManager.GetUndo().UndoCount();
  dialogs.editLyrics = [](records::SelectedLyricsArgs& args) {
    // A valid text goes with the bad position, to show that neither is applied when one is
    // refused.
    args.text = "da";
    args.yPosition = "99999999999";
  };
  Run(kEditSelectedLyrics);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid Y position: \"99999999999\""});
  EXPECT_EQ(lyric->GetText(), "la");
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
}

// Fields without one common value must not overwrite anything. Names and text then come back as
// empty strings, alignment and font as empty optionals; alignment 3 is the value that gives none.
// Signs are accepted in both positions, and the x offset keeps its fraction.
TEST(SelectedLyricsEditDataTest, MultipleAndEmptyFieldsAreAbsent) {
  records::SelectedLyricsArgs args;
  args.staves.selectionText = "[multiple]";
  args.tracks.selectionText = "Piano";
  args.alignment = 3;
  args.text = "[multiple]";
  args.yPosition = "-4";
  args.xOffset = "+1.25";
  args.multipleFonts = true;
  const auto data = dlg::SelectedLyricsEditor::GetEditData(args);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->staveName, "");
  EXPECT_EQ(data->trackName, "Piano");
  EXPECT_FALSE(data->alignment);
  EXPECT_EQ(data->text, "");
  EXPECT_EQ(data->pitchPosition, -4);
  EXPECT_EQ(data->xOffset, 1.25);
  EXPECT_FALSE(data->font);
}

}  // namespace
}  // namespace qv::test
