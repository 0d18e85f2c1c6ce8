// The main window's editor of MIDI-event objects with the real dialog, answered by a script.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <memory>

#include "gui/dlg/formdialog.h"
#include "gui/frame/framecommandlayer.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/symbols/tempo.h"
#include "support/runningframe.h"
#include "support/scripteddialogs.h"

namespace qv::test {
namespace {

constexpr int kUndoCommand = cmd::Undo;
// The id by which the script finds the tempo's text box in the form.
constexpr int kTempoField = 3066;

class FrameEditObject : public RunningFrameTest {
 protected:
  // Needs Start to have run, for the context and song. The undo history is cleared after the
  // adding, so that the first undo step a test sees is the edit and not the arrival of the tempo.
  std::shared_ptr<Tempo> AddTempo(std::int32_t crotchetsPerMinute) {
    const auto song = context->GetSong();
    auto tempo = std::make_shared<Tempo>(context.get(), song, &notifier, context->GetUndoManager(),
                                         0, crotchetsPerMinute);
    song->AddToList(tempo);
    context->GetUndoManager()->GetUndo().ClearUndo();
    return tempo;
  }
  // Types the tempo into the dialog and presses OK, or Cancel.
  static ScriptedDialogs::Script TypeTempo(const char* text, bool ok = true) {
    // Captures the pointer and not a copy, so the text must outlive the script, as a literal does.
    // A dialog that is not a FormDialog makes the reference cast throw.
    return [text, ok](wxDialog& dialog) {
      auto& form = dynamic_cast<gui::FormDialog&>(dialog);
      dynamic_cast<wxTextCtrl*>(form.Control(kTempoField))->ChangeValue(text);
      // Accept runs only when OK is wanted, and a form that refuses the entry ends as Cancel too.
      return ok && form.Accept() ? wxID_OK : wxID_CANCEL;
    };
  }
};

TEST_F(FrameEditObject, TheDialogsAnswerChangesTheObjectAsOneUndoStep) {
  Start();
  IObjectEditors* editors = context->GetObjectEditors();
  ASSERT_NE(editors, nullptr);
  const auto tempo = AddTempo(100);
  {
    // The script lives just for this block, around the one dialog it answers.
    ScriptedDialogs answers(TypeTempo("90"));
    EXPECT_EQ(editors->EditObject(tempo), std::optional<bool>(true));
    EXPECT_EQ(answers.dialogsRun, 1);
  }
  EXPECT_EQ(tempo->GetTempo(), 90);
  EXPECT_EQ(context->GetUndoManager()->GetUndo().GetUndoName(), "Edit Tempo");
  // A single Undo has to bring back 100, which shows the edit was recorded as one step.
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(kUndoCommand));
  EXPECT_EQ(tempo->GetTempo(), 100);
}

TEST_F(FrameEditObject, CancelLeavesTheObjectAndNoObjectIsRefused) {
  Start();
  IObjectEditors* editors = context->GetObjectEditors();
  ASSERT_NE(editors, nullptr);
  const auto tempo = AddTempo(100);
  {
    ScriptedDialogs answers(TypeTempo("90", false));
    EXPECT_EQ(editors->EditObject(tempo), std::optional<bool>(false));
  }
  EXPECT_EQ(tempo->GetTempo(), 100);
  // Three answers are told apart: true for a change, false for Cancel, and nullopt when there is
  // no object to edit.
  EXPECT_EQ(editors->EditObject(nullptr), std::nullopt);
}

}  // namespace
}  // namespace qv::test
