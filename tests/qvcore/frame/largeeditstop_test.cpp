// A termination signal halfway through an edit of a large selection stops it between two
// objects; the guard undoes it whole, and the page is then drawn again from the song alone:
// the display updates the edit and its undo queued are dropped, so none refers to an object
// the song no longer has.
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editcommandsfixture.h"
#include "qvcore/foundation/runningoperation.h"
#include "support/terminationrequest.h"

namespace qv::test {
namespace {

constexpr int kNotes = 600;

class LargeEditStopTest : public EditCommandsTest {
 protected:
  // Quavers a little off the beat, all selected.
  std::vector<std::shared_ptr<Note>> SelectNotes() {
    std::vector<std::shared_ptr<Note>> notes;
    for (int n = 0; n < kNotes; ++n) notes.push_back(AddNote(n * 120 + 10, 30 + n % 12, 120));
    for (const auto& note : notes) Select(note);
    dispatcher.RunPending();
    displayList.idCalls.clear();
    displayList.needsRebuild = false;
    return notes;
  }

  // Runs the command with a signal requested once it has changed or deleted half the notes;
  // how many notes it touched.
  std::size_t RunStoppedHalfway(int id, const std::vector<std::shared_ptr<Note>>& notes) {
    const TerminationRequest request;
    std::set<const IPersistable*> untouched;
    for (const auto& note : notes) untouched.insert(note.get());
    const boost::signals2::scoped_connection watch =
        notifier.Subscribe([&](ActionType action, const IPersistable* object) {
          if (action != ActionType::Changed && action != ActionType::Deleted) return;
          if (untouched.erase(object) != 0 && untouched.size() == notes.size() / 2)
            TerminationRequest::Now();
        });
    Run(id);
    return notes.size() - untouched.size();
  }

  // What the page then shows comes from a rebuild alone.
  void ExpectDrawnFromTheSongAlone() {
    dispatcher.RunPending();
    EXPECT_EQ(displayList.idCalls, std::vector<std::string>{})
        << "display updates of objects put back were run";
    EXPECT_TRUE(displayList.needsRebuild);
  }
};

TEST_F(LargeEditStopTest, ASignalHalfwayLeavesTheSongAsItWas) {
  struct Row {
    const char* name;
    int id;
    std::function<void(ScriptedEditDialogs&)> script;
  };
  const Row rows[] = {
      {"Clear (the Delete key)", cmd::Clear, [](ScriptedEditDialogs&) {}},
      {"Transpose", cmd::Transpose,
       [](ScriptedEditDialogs& dialogs) {
         dialogs.editTranspose = [](records::TransposeArgs& args) { args.semitones = 2; };
       }},
      {"Quantise", cmd::Quantise,
       [](ScriptedEditDialogs& dialogs) {
         dialogs.editQuantise = [](records::QuantiseArgs& args) {
           args.adjustNotePosition = true;
           args.quantiseValue.selectionText = "Crotchet";
         };
       }},
      {"Edit Selected", cmd::EditSelected,
       [](ScriptedEditDialogs& dialogs) {
         dialogs.editEditSelected = [](records::EditSelectedDlgArgs& args) {
           args.boxes[records::EditSelectedDlgArgs::Velocity].selectionText = "100";
         };
       }},
  };
  host.warningAnswer = true;
  flags.showTransposeWarning = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    song->GetSelectList().DeselectAll();
    const auto earlier = song->GetNoteList();
    for (const auto& [key, note] : earlier) song->DetachFromList(note, 2);
    const auto notes = SelectNotes();
    row.script(dialogs);
    const State before = Snapshot();
    const auto entries = undoManager.GetUndo().UndoCount();
    EXPECT_EQ(RunStoppedHalfway(row.id, notes), notes.size() / 2)
        << "the edit did not stop at the next note";
    ExpectSame(Snapshot(), before, "the stopped edit was not taken back");
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
    EXPECT_FALSE(RunningOperation::Running());
    EXPECT_TRUE(messageBox.shown.empty()) << "a stopped edit shows no box";
    ExpectDrawnFromTheSongAlone();
  }
}

// Compress/Expand posts an update per note it changes; stopped, or undone by the user, the
// song is drawn again from what it then holds.
TEST_F(LargeEditStopTest, CompressPutBackOrUndoneIsDrawnFromTheSongAlone) {
  const auto notes = SelectNotes();
  dialogs.editCompress = [](records::CompressArgs& args) { args.beatPercent = 200; };
  const State before = Snapshot();
  EXPECT_EQ(RunStoppedHalfway(cmd::Compress, notes), notes.size() / 2);
  ExpectSame(Snapshot(), before, "the stopped Compress/Expand was not taken back");
  ExpectDrawnFromTheSongAlone();

  song->GetSelectList().DeselectAll();
  for (const auto& note : notes) Select(note);
  Run(cmd::Compress);
  ASSERT_TRUE(Snapshot() != before) << "Compress/Expand changed nothing";
  displayList.needsRebuild = false;
  Run(cmd::Undo);
  ExpectSame(Snapshot(), before, "undo did not restore the song");
  ExpectDrawnFromTheSongAlone();
}

}  // namespace
}  // namespace qv::test
