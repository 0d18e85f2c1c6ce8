// Session: a MIDI file opened and edited. The question at Exit and New says first that the song
// has been changed, then that the MIDI file does not keep the whole song; once the edit is
// written to a MIDI file it says only the second.
#include <filesystem>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class MidiSaveQuestionSession : public SessionTest {
 protected:
  // The question the menu command asks, answered Cancel: the program and the song stay.
  std::string QuestionCancelled(std::string_view item) {
    session.Menu("f", item);
    const auto question = session.AnswerDialog("Escape");
    if (!question) {
      ADD_FAILURE() << "no question\n" << session.Where();
      return {};
    }
    EXPECT_TRUE(session.WaitForTitle("edited")) << "Cancel dropped the edit\n" << session.Where();
    // The log line ends the text.
    std::string text = question->text;
    text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
  }
};

TEST_F(MidiSaveQuestionSession, TheQuestionSaysWhenTheEditIsNotInTheMidiFile) {
  const fs::path song = session.Home() / "song.mid";
  const fs::path friendCopy = session.Home() / "friend.mid";
  fs::copy_file(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid", song);
  const std::string lossy =
      " does not keep the whole song: only a score file (.qvw) keeps its "
      "notation. Save the song as a score now?";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  session.Step("select everything and transpose it an octave up (Tools > Transpose)");
  session.Keys("ctrl+a");
  session.Menu("t", "t");
  ASSERT_TRUE(session.AnswerDialogAfterTyping("1", "Return")) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << "the edit changed nothing\n" << session.Where();

  struct Command {
    const char* letter;
    const char* name;
  };
  for (const Command& command : {Command{"x", "Exit"}, Command{"n", "New"}}) {
    session.Step(std::string("File > ") + command.name +
                 " with the edit unsaved: the question, answered Cancel");
    EXPECT_EQ(QuestionCancelled(command.letter),
              song.string() + " has been changed. " + song.string() + lossy);
  }

  SaveAs(friendCopy);
  if (HasFailure()) return;
  session.Step("File > Exit with the edit in friend.mid: the question, answered Cancel");
  EXPECT_EQ(QuestionCancelled("x"), friendCopy.string() + lossy);

  const auto code = QuitAnsweringNo();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
