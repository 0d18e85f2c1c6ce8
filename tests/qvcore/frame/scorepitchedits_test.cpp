// Every dialog edit that moves notes by pitch keeps them within the pitches a score file keeps
// (F0 to A9 by default): an edit that would move a note outside is refused with one message
// naming the range, and the song stays as it was. A note already outside may keep its pitch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editcommandsfixture.h"

namespace qv::test {
namespace {

class ScorePitchEditsTest : public EditCommandsTest {
 protected:
  ObjectEditCommands& NoteEdits() { return commands->GetEditCommands().GetObjectEdits(); }

  // What the dialogs refused on OK and the message boxes shown, in that order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> all = dialogs.refusals;
    for (const std::string& text : Shown()) all.push_back(text);
    return all;
  }

  // Edit Note answered with an octave and note letter, the octave typed when it is no item.
  void EditNoteTo(const std::shared_ptr<Note>& note, const std::string& octave,
                  const std::string& letter) {
    dialogs.editNote = [octave, letter](records::EditNoteArgs& args) {
      args.octaves.selection = -1;
      args.octaves.selectionText = octave;
      for (std::size_t i = 0; i < args.notes.strings.size(); ++i) {
        if (args.notes.strings[i] == letter) args.notes.selection = static_cast<int>(i);
      }
    };
    NoteEdits().EditNote(note);
  }

  // Edit Selected Notes answered with octave and note texts.
  void EditSelectedTo(const std::string& octave, const std::string& letter) {
    using Box = records::EditSelectedDlgArgs::Box;
    dialogs.editEditSelected = [octave, letter](records::EditSelectedDlgArgs& args) {
      args.boxes[Box::Octave].selectionText = octave;
      args.boxes[Box::Note].selectionText = letter;
    };
    Run(cmd::EditSelected);
  }

  void TransposeBy(int octaves, int semitones, int method) {
    dialogs.editTranspose = [=](records::TransposeArgs& args) {
      args.octaves = octaves;
      args.semitones = semitones;
      args.method = method;
    };
    Run(cmd::Transpose);
  }
};

TEST_F(ScorePitchEditsTest, AnEditThatWouldMoveANoteOutsideIsRefusedWithOneMessage) {
  const auto middleC = AddNote(0, 35);
  const auto highC = AddNote(240, 70);  // C9
  Select(middleC, highC);
  host.warningAnswer = true;
  struct Row {
    const char* name;
    std::function<void()> edit;
    const char* message;
  };
  const Row rows[] = {
      {"Transpose by ten octaves", [&] { TransposeBy(10, 0, 0); },
       "Transposing by 120 semitones would move 2 of the selected notes outside the pitches a "
       "score keeps (F0 to A9)."},
      {"Transpose an octave up past A9", [&] { TransposeBy(1, 0, 0); },
       "Transposing by 12 semitones would move 1 of the selected notes outside the pitches a "
       "score keeps (F0 to A9)."},
      {"Transpose four octaves down by scale steps", [&] { TransposeBy(-4, 0, 1); },
       "Transposing by -28 steps would move 1 of the selected notes outside the pitches a score "
       "keeps (F0 to A9)."},
      {"Edit Note to C-1", [&] { EditNoteTo(middleC, "-1", "C"); },
       "The note C-1 lies outside the pitches a score keeps (F0 to A9)."},
      {"Edit Note to E0", [&] { EditNoteTo(highC, "0", "E"); },
       "The note E0 lies outside the pitches a score keeps (F0 to A9)."},
      {"Edit Selected Notes to octave 0", [&] { EditSelectedTo("0", "C"); },
       "The chosen pitch would move 2 of the selected notes outside the pitches a score keeps "
       "(F0 to A9)."},
      {"Edit Selected Notes four octaves down", [&] { EditSelectedTo("-4", "[multiple]"); },
       "The chosen pitch would move 1 of the selected notes outside the pitches a score keeps "
       "(F0 to A9)."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dialogs.refusals.clear();
    messageBox.shown.clear();
    const State before = Snapshot();
    const auto steps = undoManager.GetUndo().UndoCount();
    row.edit();
    EXPECT_EQ(Messages(), std::vector<std::string>{row.message});
    ExpectSame(Snapshot(), before, "a refused edit changed the song");
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), steps);
  }
}

// The limits are the configured ones, and an edit within them goes through: up to A9 and down
// to F0 (the lowest limit itself), and a note already outside that keeps its pitch.
TEST_F(ScorePitchEditsTest, EditsWithinTheLimitsGoThrough) {
  const auto note = AddNote(0, 35);
  const auto below = AddNote(240, 5);  // from a file read under other limits
  Select(note);
  host.warningAnswer = true;
  TransposeBy(5, 9, 0);  // C4 to A9
  EXPECT_EQ(note->GetPitch(), 75);
  EditNoteTo(note, "0", "F");
  EXPECT_EQ(note->GetPitch(), 10);
  dialogs.editNote = [](records::EditNoteArgs& args) {
    args.velocity = 99;
    args.octaves.selectionText = "-1";
  };
  NoteEdits().EditNote(below);
  EXPECT_EQ(below->GetVelocity(), 99);
  EXPECT_EQ(below->GetPitch(), 5);
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  config->SetInt32("Limits.LowestPitch", 14);
  EditNoteTo(note, "0", "G");
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "The note G0 lies outside the pitches a score keeps (C1 to A9)."});
}

TEST_F(ScorePitchEditsTest, EditNoteOffersOnlyTheOctavesAScoreKeeps) {
  const auto note = AddNote(0, 35);
  const auto octaves = [&] {
    NoteEdits().EditNote(note);
    return dialogs.shownNote.octaves.strings;
  };
  EXPECT_EQ(octaves(),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(dialogs.shownNote.octaves.selectionText, "4");
  config->SetInt32("Limits.LowestPitch", 14);   // C1
  config->SetInt32("Limits.HighestPitch", 70);  // C9
  EXPECT_EQ(octaves(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

}  // namespace
}  // namespace qv::test
