// Session: a song laid out by Auto Layout is written as a MIDI file for a friend through
// File > Save As, then the program is closed. The MIDI file keeps the notes only: the song stays
// edited, closing asks whether to save it as a score, and Yes writes the score with its beams.
#include <filesystem>

#include "session/sessiontest.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class MidiExportSession : public SessionTest {};

TEST_F(MidiExportSession, ClosingAfterWritingAMidiFileAsksAndSavesTheScore) {
  const fs::path midi = session.Home() / "friend.mid";
  const fs::path score = session.Home() / "friend.qvw";
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();

  session.Step("write a song: merge a MIDI file through File > Merge");
  session.Menu("f", "m");
  ASSERT_TRUE(
      session.AnswerFileDialog(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid"))
      << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
  AutoLayoutAll();
  if (HasFailure()) return;

  SaveAs(midi);
  if (HasFailure()) return;
  ASSERT_FALSE(ReadFileBytes(midi).empty()) << "friend.mid was not written";
  EXPECT_TRUE(session.WaitForTitle("edited")) << "the caption calls the song saved\n"
                                              << session.Where();

  session.Step("close: the question whether to save the song as a score, answered Yes");
  session.Menu("f", "x");
  const auto question = session.AnswerDialog("alt+y");
  ASSERT_TRUE(question) << "the program closed without a question\n" << session.Where();
  EXPECT_NE(question->text.find("friend.mid does not keep the whole song"), std::string::npos)
      << question->text;
  session.Step("save the score through the file dialog");
  ASSERT_TRUE(session.AnswerFileDialog(score)) << session.Where();
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
  const auto counts = SongObjectCounts(score);
  EXPECT_GT(counts.contains("Note") ? counts.at("Note") : 0, 0) << "the score holds no notes";
  EXPECT_GT(counts.contains("Beam") ? counts.at("Beam") : 0, 0)
      << "the score lost Auto Layout's beams";
}

}  // namespace
}  // namespace qv::test
