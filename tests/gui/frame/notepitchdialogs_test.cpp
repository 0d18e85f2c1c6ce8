// The main window's note dialogs over notes that read an earlier sign of their bar: Edit Note's
// MIDI field shows the key the note sounds (a note written with the note tool too), and "+1"
// typed into Edit Selected moves a note a semitone from what it sounds, its own sign included.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/dlg/formdialog.h"
#include "gui/frame/framecommandlayer.h"
#include "gui/view/pagewindow.h"
#include "qvcore/dlg/editnoteform.h"
#include "qvcore/dlg/editselectedform.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/view/musictoolmanager.h"
#include "support/runningframe.h"
#include "support/scripteddialogs.h"
#include "support/soundingnotes.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr std::int32_t kFMajorKey = 7;
constexpr std::int32_t kCMajorKey = 8;
constexpr std::int32_t kDMajorKey = 10;
// Steps: 35 is middle C.
constexpr int kStepF4 = 38;
constexpr int kStepB4 = 41;
constexpr int kStepC5 = 42;
constexpr int kNoteToolId = 2;
// The insertion marker's stave position of F4 on the treble clef.
constexpr int kMarkerF4 = kStepF4 - 6;

class NotePitchDialogFrameTest : public RunningFrameTest {
 protected:
  // The first stave in F major: an F sharp, then a plain F that reads it (66). Alto in D major: a C
  // natural, then a plain C that reads it (72). Tenor in C major: a B flat with its sign (70).
  void SetUp() override {
    Start();
    WrittenSong written(*context, context->GetSong());
    quaver = context->GetCrotchetDuration() / 2;
    const auto track = written.AddTrack("Voices", 0);
    // The score's own stave, laid out on the page for the note tool.
    soprano = context->GetSong()->GetStaves().front();
    const auto alto = written.AddStave("Alto", WrittenSong::kTrebleClef);
    const auto tenor = written.AddStave("Tenor", WrittenSong::kTrebleClef);
    written.AddKeySig(soprano, 0, kFMajorKey);
    written.AddKeySig(alto, 0, kDMajorKey);
    written.AddKeySig(tenor, 0, kCMajorKey);
    fSharp = written.AddNote(track, soprano, 0, kStepF4, quaver, accidental::kSharp);
    plainF = written.AddNote(track, soprano, quaver, kStepF4, quaver);
    (void)written.AddNote(track, alto, 0, kStepC5, quaver, accidental::kNatural);
    plainC = written.AddNote(track, alto, quaver, kStepC5, quaver);
    bFlat = written.AddNote(track, tenor, 0, kStepB4, quaver, accidental::kFlat);
    context->GetUndoManager()->GetUndo().ClearUndo();
    context->GetDisplayList().SetNeedsRebuild(true);
    Settle();
  }

  // The MIDI field of the Edit Note dialog the main window opens on the note; then Cancel.
  std::string MidiFieldOf(const std::shared_ptr<Note>& note) {
    std::string shown = "(no dialog)";
    ScriptedDialogs answers([&](wxDialog& dialog) {
      auto& form = dynamic_cast<gui::FormDialog&>(dialog);
      shown = dynamic_cast<wxTextCtrl*>(form.Control(dlg::EditNoteForm::kMidi))->GetValue();
      return wxID_CANCEL;
    });
    (void)context->GetObjectEditors()->EditNote(note);
    return shown;
  }

  // Edit Selected on the note alone, with "+0" typed as the octave and the texts as the note.
  void EditSelectedNote(const std::shared_ptr<Note>& note, const char* noteText) {
    auto& song = *context->GetSong();
    song.GetSelectList().DeselectAll();
    song.GetSelectList().Add(note);
    ScriptedDialogs answers([&](wxDialog& dialog) {
      auto& form = dynamic_cast<gui::FormDialog&>(dialog);
      dynamic_cast<wxComboBox*>(form.Control(dlg::EditSelectedForm::kOctave))->SetValue("+0");
      dynamic_cast<wxComboBox*>(form.Control(dlg::EditSelectedForm::kNote))->SetValue(noteText);
      return form.Accept() ? wxID_OK : wxID_CANCEL;
    });
    ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(cmd::EditSelected));
    EXPECT_EQ(answers.dialogsRun, 1);
    EXPECT_EQ(answers.messages, std::vector<std::string>{});
  }

  std::vector<int> Keys() {
    std::vector<int> keys;
    for (const SoundingNote& note : SoundingNotesOf(*context, context->GetSong())) {
      keys.push_back(note.key);
    }
    return keys;
  }

  Tick quaver = 0;
  std::shared_ptr<Stave> soprano;
  std::shared_ptr<Note> fSharp;
  std::shared_ptr<Note> plainF;
  std::shared_ptr<Note> plainC;
  std::shared_ptr<Note> bFlat;
};

TEST_F(NotePitchDialogFrameTest, EditNotesMidiFieldShowsWhatTheNoteSounds) {
  EXPECT_EQ(MidiFieldOf(plainF), "66") << "a plain F after an F sharp, not the key's 65";
  EXPECT_EQ(MidiFieldOf(plainC), "72") << "a plain C after a C natural, not the key's 73";
  EXPECT_EQ(MidiFieldOf(fSharp), "66");

  // A plain F written with the note tool on the bar's second crotchet.
  toolManager->SelectTool(kNoteToolId);
  auto& page = frame->GetPageWindow();
  page.SetMarkerPosBP(2 * quaver, kMarkerF4, soprano, true);
  ASSERT_TRUE(page.ExecuteCommand(cmd::ClickAtMarker));
  std::shared_ptr<Note> written;
  for (const auto& [key, object] : context->GetSong()->GetNoteList()) {
    auto note = std::dynamic_pointer_cast<Note>(object);
    if (note && note->GetTick() == 2 * quaver && note->GetStave() == soprano) written = note;
  }
  ASSERT_NE(written, nullptr) << "the note tool wrote no note";
  ASSERT_EQ(written->GetPitch(), kStepF4);
  ASSERT_EQ(written->GetAccidental(), accidental::kFromKey);
  EXPECT_EQ(MidiFieldOf(written), "66") << "the note just written";
}

TEST_F(NotePitchDialogFrameTest, PlusOneInEditSelectedMovesFromWhatTheNoteSounds) {
  const std::vector<int> before = Keys();
  // Keys struck together rise.
  ASSERT_EQ(before, (std::vector<int>{66, 70, 72, 66, 72}));
  EditSelectedNote(fSharp, "+1");
  EXPECT_EQ(Keys(), (std::vector<int>{67, 70, 72, 66, 72}))
      << "the F sharp plays G; the plain F after it keeps its 66";
  EditSelectedNote(bFlat, "+1");
  EXPECT_EQ(Keys(), (std::vector<int>{67, 71, 72, 66, 72})) << "B flat up a semitone is B";
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(cmd::Undo));
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(cmd::Undo));
  EXPECT_EQ(Keys(), before);
}

}  // namespace
}  // namespace qv::test
