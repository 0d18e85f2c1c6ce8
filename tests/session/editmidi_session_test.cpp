// Session: a loaded MIDI file edited (all of it transposed an octave up, its notes moved onto
// the quaver grid, its first bar deleted from every stave), exported as MIDI and imported
// again: every note is where the edits put it, worked out here from the notes as loaded, and a
// second export of the import holds the same notes.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>

#include "session/sessiontest.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr Tick kQuaver = 120;
constexpr Tick kBar = 960;  // 4/4 at 240 a crotchet
constexpr int kOctave = 12;

// The notes as loaded, each moved to the nearest quaver (half-way goes later), an octave up.
std::vector<NoteOnTrack> QuantisedAndTransposed(const std::vector<NoteOnTrack>& loaded) {
  std::vector<NoteOnTrack> edited;
  for (const auto& note : loaded) {
    edited.push_back(
        {note.track, kQuaver * ((note.tick + kQuaver / 2) / kQuaver), note.key + kOctave});
  }
  std::ranges::sort(edited);
  return edited;
}

// The notes of the first bar gone, the rest a bar earlier.
std::vector<NoteOnTrack> WithoutFirstBar(const std::vector<NoteOnTrack>& notes) {
  std::vector<NoteOnTrack> rest;
  for (const auto& note : notes) {
    if (note.tick >= kBar) rest.push_back({note.track, note.tick - kBar, note.key});
  }
  return rest;
}

std::vector<NoteOnTrack> FirstBar(const std::vector<NoteOnTrack>& notes) {
  std::vector<NoteOnTrack> bar;
  std::ranges::copy_if(notes, std::back_inserter(bar),
                       [](const NoteOnTrack& note) { return note.tick < kBar; });
  return bar;
}

// The first notes where two lists part, for a failure message.
std::string FirstDifference(const std::vector<NoteOnTrack>& expected,
                            const std::vector<NoteOnTrack>& actual) {
  const auto [wanted, found] = std::ranges::mismatch(expected, actual);
  std::ostringstream text;
  text << expected.size() << " notes expected, " << actual.size() << " found; first difference";
  const auto show = [&text](const char* what, auto from, auto end) {
    text << "\n  " << what << ':';
    for (int i = 0; i < 4 && from != end; ++i, ++from) {
      text << ' ';
      PrintTo(*from, &text);
    }
  };
  show("expected", wanted, expected.end());
  show("found", found, actual.end());
  return text.str();
}

class EditMidiSession : public SessionTest {
 protected:
  // A dialog of the command just given, once it takes keys.
  void WaitForDialogWithFocus() {
    ASSERT_TRUE(session.WaitForDialogTakingKeys()) << "no dialog came up\n" << session.Where();
  }
};

TEST_F(EditMidiSession, AnEditedMidiFileExportedAndImportedAgainHoldsTheEditedNotes) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const fs::path exported = session.Home() / "edited.mid";
  const fs::path again = session.Home() / "again.mid";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  session.Step("select everything (Ctrl+A)");
  session.Keys("ctrl+a");

  // The selection holds the key signatures, so no warning comes first and they move too.
  session.Step("transpose the selection an octave up (Tools > Transpose, Octaves 1)");
  session.Menu("t", "t");
  ASSERT_TRUE(session.AnswerDialogAfterTyping("1", "Return")) << session.Where();

  session.Step("quantise the selection to quavers, moving the notes (Tools > Quantise)");
  session.Menu("t", "q");
  WaitForDialogWithFocus();
  session.Display().Type("Quaver");
  // From the value's field past its drop-down button to "Adjust note position", ticked.
  for (const char* key : {"Tab", "Tab", "space"}) session.Display().Keys(key);
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();

  session.Step("delete the first bar from every stave (Tools > Delete region, All Staves)");
  session.Menu("t", "d");
  WaitForDialogWithFocus();
  session.Display().Type("1:0:0");
  for (const char* key : {"Tab", "Down"}) session.Display().Keys(key);
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << "the edits changed nothing\n" << session.Where();

  session.Step("export as MIDI through File > Save As");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(exported)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited.mid")) << session.Where();
  // A MIDI file keeps the notes, not the notation: closing asks whether to save a score.
  session.Step("quit through File > Exit, answering the save question No");
  session.Menu("f", "x");
  ASSERT_TRUE(session.AnswerDialog("alt+n")) << session.Where();
  ASSERT_TRUE(session.WaitForExit()) << session.Where();

  session.Step("import edited.mid again and export it once more");
  session.Start({exported.string()});
  ASSERT_TRUE(session.WaitForLogAnswering(kFirstPagePainted)) << session.Where();
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(again)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("again.mid")) << session.Where();
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("compare the notes of both exports with the loaded notes as edited");
  const auto loaded = QuantisedAndTransposed(SongNotesByTrack(song));
  const auto expected = WithoutFirstBar(loaded);
  const auto edited = SongNotesByTrack(exported);
  EXPECT_EQ(edited, expected) << FirstDifference(expected, edited);
  EXPECT_EQ(SongNotesByTrack(again), expected) << "the import did not keep the edited notes";
  // The piece's first two bars differ, so the deleted one cannot pass for the one after it.
  EXPECT_NE(FirstBar(edited), FirstBar(loaded)) << "the deleted bar is still there";
}

}  // namespace
}  // namespace qv::test
