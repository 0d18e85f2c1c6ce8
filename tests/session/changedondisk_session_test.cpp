// Session: two programs on one score. A saves song.qvw, B opens it, changes it and saves; A's
// save then asks before it writes over B's: Cancel keeps B's file and the log says why, Yes
// writes over it. B, unedited, then asks before it writes over A's, and No saves B's song under
// another name.
#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Ctrl+S; the question the save asks, answered with the keys.
std::optional<AnsweredDialog> SaveAnswering(ProgramSession& program, std::string_view keys) {
  // An empty result means no question came up, so the caller can tell a save that wrote without
  // asking.
  program.Step(fmt::format("Ctrl+S, answering the question with {}", keys));
  program.Keys("ctrl+s");
  return program.AnswerDialog(keys);
}

class ChangedOnDiskSession : public SessionTest {
 protected:
  // TearDown prints B's state after any failure, even one before B starts, so B has a step to name
  // from the beginning.
  ChangedOnDiskSession() { other.Step("not started: the second program"); }

  void TearDown() override {
    SessionTest::TearDown();
    if (HasFailure()) std::cerr << "program B: " << other.Where() << '\n';
  }

  ProgramSession other{"ChangedOnDiskSessionB"};
};

TEST_F(ChangedOnDiskSession, ASaveOverTheOtherProgramsSaveAsksFirst) {
  const fs::path score = session.Home() / "song.qvw";
  const fs::path mine = session.Home() / "mine.qvw";
  const fs::path midi = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";

  session.Step("A: merge a MIDI file into the new song and save it as song.qvw");
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  session.Menu("f", "m");
  ASSERT_TRUE(session.AnswerFileDialog(midi)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
  SaveAs(score);
  // A fatal assertion inside SaveAs would return from SaveAs alone, so the test has to stop itself
  // here.
  if (HasFailure()) return;
  ASSERT_TRUE(session.WaitUntilIdle()) << session.Where();
  const std::string fromA = ReadFileBytes(score);

  // B's song then holds the MIDI file twice and A's once, so the two saves differ in bytes and
  // each later comparison with fromB tells whether B's song is on disk.
  other.Step("B: start with song.qvw, merge the MIDI file once more and save with Ctrl+S");
  other.Start({score.string()});
  ASSERT_TRUE(other.WaitForLogAnswering(kFirstPagePainted)) << other.Where();
  other.Menu("f", "m");
  ASSERT_TRUE(other.AnswerFileDialog(midi)) << other.Where();
  ASSERT_TRUE(other.WaitForTitle("edited")) << other.Where();
  other.Keys("ctrl+s");
  // The title losing its "edited" mark is the sign that B has saved; fromB is read only after
  // that.
  ASSERT_TRUE(other.WaitUntil([&] {
    const auto shown = other.MainWindow();
    return shown && shown->title.find("edited") == std::string::npos;
  })) << "B did not save\n"
      << other.Where();
  const std::string fromB = ReadFileBytes(score);
  ASSERT_NE(fromB, fromA) << "B's save wrote A's bytes";

  // Taken before the save, so that the log search below passes over older lines.
  const std::size_t mark = session.LogMark();
  const auto cancelled = SaveAnswering(session, "Escape");
  ASSERT_TRUE(cancelled) << "A wrote over B's save without a question\n" << session.Where();
  EXPECT_NE(cancelled->text.find("song.qvw was changed on disk"), std::string::npos)
      << cancelled->text;
  EXPECT_TRUE(session.WaitForLog(
      std::regex("song\\.qvw changed on disk since this program last read or wrote it"),
      ProgramSession::kBusyLimit, mark))
      << "no log line\n"
      << session.Where();
  ASSERT_TRUE(session.WaitUntilIdle()) << session.Where();
  EXPECT_EQ(ReadFileBytes(score), fromB) << "Cancel wrote over B's save";

  ASSERT_TRUE(SaveAnswering(session, "alt+y")) << session.Where();
  // The answered dialog does not prove that the write has happened, so the file is polled until it
  // no longer holds B's bytes.
  ASSERT_TRUE(session.WaitUntil([&] { return ReadFileBytes(score) != fromB; }))
      << "Yes did not write over B's save\n"
      << session.Where();

  // B has no edits since its own save; what raises the question is A's write. Answering No leads
  // on to a file dialog.
  const auto asked = SaveAnswering(other, "alt+n");
  ASSERT_TRUE(asked) << "B wrote over A's save without a question\n" << other.Where();
  other.Step("B: save the song as mine.qvw in the file dialog");
  ASSERT_TRUE(other.AnswerFileDialog(mine)) << other.Where();
  ASSERT_TRUE(other.WaitForTitle("mine.qvw")) << other.Where();
  // B's song has not changed since its Ctrl+S, so mine.qvw must match fromB byte for byte, while
  // song.qvw would match it only if B had written there.
  EXPECT_EQ(ReadFileBytes(mine), fromB) << "B's Save As did not write B's song";
  EXPECT_NE(ReadFileBytes(score), fromB) << "B's Save As wrote over A's save";
}

}  // namespace
}  // namespace qv::test
