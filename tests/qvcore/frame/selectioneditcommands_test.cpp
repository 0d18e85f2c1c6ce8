/*
 * Runs the tie, slur, beam, tuplet, hide and show commands on selected notes and checks both the
 * notes and the undo history. A test of a successful edit selects first, takes a Snapshot, runs
 * the command and hands that state to ExpectOneUndoStep with the step's name. The tie and beam
 * checks are also called directly with numeric codes, where the result says whether the link may
 * go ahead. Answers to warnings and to the tuplet editor are set in fixture fields before the
 * command runs.
 */
#include "qvcore/frame/selectioneditcommands.h"

#include <gtest/gtest.h>

#include "editcommandsfixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/model/ituplet.h"

namespace qv::test {
namespace {

constexpr int kTie = cmd::TieSelected;
constexpr int kSlur = cmd::SlurSelected;
constexpr int kBeam = cmd::BeamSelected;
constexpr int kTuplet = cmd::TupletiseSelected;
constexpr int kHide = 220;
constexpr int kShow = 221;

using SelectionEditCommandsTest = EditCommandsTest;

TEST_F(SelectionEditCommandsTest, TieOfConsecutiveNotesIsOneStep) {
  const auto first = AddNote(0);
  const auto second = AddNote(240);
  Select(first, second);
  const State before = Snapshot();
  Run(kTie);
  ASSERT_TRUE(first->GetTieRight());
  EXPECT_TRUE(messageBox.shown.empty());
  ExpectOneUndoStep(before, "Tie Selected Notes");
}

TEST_F(SelectionEditCommandsTest, TieOfDifferentPitchesAsksUnderItsKey) {
  struct Case {
    const char* name;
    bool keyOn;
    bool answer;
    bool ticked;
    bool tied;
    int dialogs;
    bool keyAfter;
  };
  // In the second row the warning is on, so one dialog appears; OK with the box ticked ties the
  // notes and turns the key false. In the third the key is already false, so the notes are tied
  // with no dialog, although the scripted answer is a refusal.
  const Case cases[] = {
      {"cancel leaves them untied", true, false, false, false, 1, true},
      {"ok with the box ticked switches the warning off", true, true, true, true, 1, false},
      {"a warning switched off ties without asking", false, false, false, true, 0, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    config->SetBool("Warnings.TieDifferentPitchNotes", row.keyOn);
    host.warningDialogs = 0;
    host.warningAnswer = row.answer;
    host.warningTicked = row.ticked;
    const auto first = AddNote(0, 35);
    const auto second = AddNote(240, 36);
    // Each row adds a new pair at the same ticks, so a selection left by the row before must not
    // join it.
    song->GetSelectList().DeselectAll();
    Select(first, second);
    Run(kTie);
    EXPECT_EQ(first->GetTieRight() != nullptr, row.tied);
    EXPECT_EQ(host.warningDialogs, row.dialogs);
    EXPECT_EQ(config->GetBool("Warnings.TieDifferentPitchNotes", true), row.keyAfter);
  }
}

TEST_F(SelectionEditCommandsTest, ChecksShowTheirTexts) {
  struct Case {
    const char* name;
    bool tie;  // else beam
    int code;
    std::string text;  // empty: nothing shown
    bool answer;
  };
  // The same number means different things to the two checks: 6 asks for a tie but is unknown for
  // a beam. Unknown codes refuse without showing a text. The question for tie code 6 goes through
  // warn and leaves nothing in the message box, hence its empty text.
  const Case cases[] = {
      {"left tied", true, 0, "Left note already tied.", false},
      {"itself", true, 7, "A note cannot be tied to itself.", false},
      {"not consecutive asks", true, 6, "", true},
      {"unknown tie code", true, 8, "", false},
      {"grace beam", false, 5, "Cannot beam a grace not to an ordinary note.", false},
      {"beam tracks", false, 1, "All objects must be on the same track.", false},
      {"unknown beam code", false, 6, "", false},
  };
  const WarningCallback warn =
      [this](const std::string& text, IQVBaseWindow::CanDisableWarning choice,
             const IQVBaseWindow::WarningGetter& isOn, const IQVBaseWindow::WarningSetter& setOn) {
        return commands->GetWarnings().ShowWarning(text, choice, isOn, setOn);
      };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    messageBox.shown.clear();
    const LinkCheck check = row.tie ? MakeTieCheck(&context, warn) : MakeBeamCheck(&context, warn);
    EXPECT_EQ(check(row.code), row.answer);
    EXPECT_EQ(Shown(),
              row.text.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.text});
  }
}

TEST_F(SelectionEditCommandsTest, AutoLayoutsBeamCheckShowsEachRefusalOnce) {
  std::vector<std::string> shown;
  const WarningCallback warn = [&shown](const std::string& text, IQVBaseWindow::CanDisableWarning,
                                        const IQVBaseWindow::WarningGetter&,
                                        const IQVBaseWindow::WarningSetter&) {
    shown.push_back(text);
    return false;
  };
  // The wrapper remembers every text shown, not just the last one. Codes 4, 4, 1, 4, 1 are refused
  // five times but give two texts, in the order they first came up; the 4 after the 1 stays
  // silent.
  const LinkCheck check = MakeBeamCheck(&context, ShowingEachTextOnce(warn));
  for (const int code : {4, 4, 1, 4, 1}) EXPECT_FALSE(check(code));
  EXPECT_EQ(shown, (std::vector<std::string>{"Cannot beam notes without tails.",
                                             "All objects must be on the same track."}));
}

TEST_F(SelectionEditCommandsTest, SlurAndBeamAreOneStepEach) {
  const auto notes = std::vector{AddNote(0, 35, 120), AddNote(120, 36, 120), AddNote(240, 37, 120)};
  for (const auto& [id, name] :
       {std::pair{kSlur, "Slur Selected Notes"}, std::pair{kBeam, "Beam Selected Notes"}}) {
    SCOPED_TRACE(name);
    // Selected anew on each pass, because the undo and redo of the step before empty the
    // selection.
    Select(notes[0], notes[1], notes[2]);
    const State before = Snapshot();
    Run(id);
    ExpectOneUndoStep(before, name);
  }
  // Read after the beam step was undone and redone, so this also shows that redo brings back one
  // beam shared by the first and last notes.
  EXPECT_TRUE(notes[0]->GetBeam());
  EXPECT_EQ(notes[2]->GetBeam(), notes[0]->GetBeam());
}

TEST_F(SelectionEditCommandsTest, ThreeCrotchetsMakeATupletNumberedThree) {
  const auto notes = std::vector{AddNote(0), AddNote(240), AddNote(480)};
  Select(notes[0], notes[1], notes[2]);
  const State before = Snapshot();
  Run(kTuplet);
  ASSERT_EQ(frame.edited.size(), 1U);
  // The editor receives the tuplet as a general object; a failed cast gives null and ends the test
  // before the number is read.
  const auto shown = std::dynamic_pointer_cast<ITuplet>(frame.edited.front());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetNumberToShow(), 3);
  ASSERT_TRUE(notes[0]->GetTripletRight());
  EXPECT_EQ(std::dynamic_pointer_cast<ITuplet>(notes[0]->GetTripletRight())->GetNumberToShow(), 3);
  ExpectOneUndoStep(before, "Tuplet");
}

TEST_F(SelectionEditCommandsTest, CancelledTupletEditorOrNoDurationAddsNothing) {
  const auto notes = std::vector{AddNote(0), AddNote(240), AddNote(480)};
  Select(notes[0], notes[1], notes[2]);
  frame.editorAnswer = false;
  const State before = Snapshot();
  Run(kTuplet);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(notes[0]->GetTripletRight());

  song->GetSelectList().DeselectAll();
  // This note has a length of zero, so there is nothing to build a tuplet from and the editor must
  // not open. The record of edited objects is cleared first, so that the cancelled run above
  // cannot count here.
  Select(AddNote(0, 35, 0));
  frame.edited.clear();
  Run(kTuplet);
  EXPECT_TRUE(frame.edited.empty());
}

TEST_F(SelectionEditCommandsTest, HideAndShowAreOneStepEach) {
  const auto notes = std::vector{AddNote(0), AddNote(240, 40, 240, 1, 1)};
  Select(notes[0], notes[1]);
  State before = Snapshot();
  Run(kHide);
  EXPECT_FALSE(notes[0]->IsVisible());
  EXPECT_FALSE(notes[1]->IsVisible());
  ExpectOneUndoStep(before, "Hide selected");
  Select(notes[0], notes[1]);  // undo and redo empty the selection
  // Taken again with the notes hidden, since undoing the show must lead back to that state and not
  // to the visible one.
  before = Snapshot();
  Run(kShow);
  EXPECT_TRUE(notes[1]->IsVisible());
  ExpectOneUndoStep(before, "Show selected");
}

}  // namespace
}  // namespace qv::test
