// Session: a loaded MIDI file edited (all of it transposed and quantised, a bar deleted),
// exported as MIDI and imported again: the notes are as edited, and a second export of the
// import holds the same notes.
#include <filesystem>

#include "session/sessiontest.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST_F(SessionTest, AnEditedMidiFileExportedAndImportedAgainKeepsItsEdits) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const fs::path exported = session.Home() / "edited.mid";
  const fs::path again = session.Home() / "again.mid";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  // Each edit through its menu keys; the dialog it opens gets the text typed into its first
  // field (octaves, quantise value, region length) and OK.
  struct Edit {
    const char* what;
    std::vector<const char*> keys;
    const char* typed;
  };
  const Edit edits[] = {
      {"select everything (Ctrl+A)", {"ctrl+a"}, nullptr},
      {"transpose the selection an octave up (Tools > Transpose)", {"alt+t", "t"}, "1"},
      {"quantise the selection to quavers (Tools > Quantise)", {"alt+t", "q"}, "Quaver"},
      {"delete a bar (Tools > Delete region)", {"alt+t", "d"}, "1:0:0"},
  };
  for (const auto& edit : edits) {
    session.Step(edit.what);
    const std::size_t mark = session.LogMark();
    for (const char* key : edit.keys) session.Keys(key);
    if (const auto waiting = NotBuiltYet(mark)) GTEST_SKIP() << "waits for: " << *waiting;
    if (edit.typed) {
      ASSERT_TRUE(session.AnswerDialogAfterTyping(edit.typed, "Return")) << session.Where();
    }
  }
  ASSERT_TRUE(session.WaitForTitle("edited")) << "the edits changed nothing\n" << session.Where();

  session.Step("export as MIDI through File > Save As");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(exported)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited.mid")) << session.Where();
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();

  session.Step("import edited.mid again and export it once more");
  session.Start({exported.string()});
  ASSERT_TRUE(session.WaitForLogAnswering(kFirstPagePainted, 60s)) << session.Where();
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(again)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("again.mid")) << session.Where();
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("compare the notes of the original, the export and the second export");
  const auto original = SongNotes(song);
  const auto edited = SongNotes(exported);
  EXPECT_NE(edited, original) << "the export holds the file as it was loaded";
  EXPECT_LT(edited.size(), original.size()) << "the deleted bar's notes are still there";
  EXPECT_EQ(SongNotes(again), edited) << "the import did not keep the edited notes";
}

}  // namespace
}  // namespace qv::test
