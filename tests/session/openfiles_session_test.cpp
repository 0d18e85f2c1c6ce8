// Session: files opened one after another. The second song keeps none of the first's texts
// (its MIDI export carries only its own), a file cut short opens with what could be read and a
// message naming the loss, and Open while the song plays is refused with a word before any
// question or file dialog.
#include <filesystem>
#include <fstream>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBach = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
const fs::path kClementi = TestData() / "midi" / "midly" / "Clementi.mid";

class OpenFilesSession : public SessionTest {
 protected:
  // Ctrl+O and the file chooser answered with the path.
  void OpenByDialog(const fs::path& file) {
    session.Step("open " + file.filename().string() + " through Ctrl+O and the file dialog");
    session.Keys("ctrl+o");
    ASSERT_TRUE(session.AnswerFileDialog(file)) << session.Where();
  }
};

TEST_F(OpenFilesSession, TheNextSongKeepsNoneOfThePreviousSongsTexts) {
  ASSERT_TRUE(StartUntilPainted({kBach.string()})) << session.Where();
  OpenByDialog(kClementi);
  ASSERT_TRUE(session.WaitForTitle("Clementi.mid")) << session.Where();

  const fs::path exported = session.Home() / "exported.mid";
  session.Step("export it through File > Save As");
  session.Keys("alt+f");
  session.Keys("a");
  ASSERT_TRUE(session.AnswerFileDialog(exported)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("exported.mid")) << session.Where();
  const std::string bytes = ReadFileBytes(exported);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("Krueger"), std::string::npos) << "the first file's copyright exported";
  EXPECT_EQ(bytes.find("BWV 846"), std::string::npos) << "the first file's title exported";
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

TEST_F(OpenFilesSession, AFileCutShortOpensWithWhatWasReadAndAMessageOfTheLoss) {
  const std::string whole = ReadFileBytes(kBach);
  const fs::path cut = session.Home() / "cut.mid";
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  ASSERT_TRUE(StartUntilPainted({kClementi.string()})) << session.Where();
  OpenByDialog(cut);

  session.Step("read the message about what was lost");
  const auto message = session.AnswerDialog("Return");
  ASSERT_TRUE(message) << session.Where();
  EXPECT_NE(message->text.find(cut.string()), std::string::npos) << message->text;
  EXPECT_NE(message->text.find("cut short"), std::string::npos) << message->text;
  EXPECT_TRUE(session.WaitForTitle("cut.mid")) << session.Where();
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

TEST_F(OpenFilesSession, OpenWhilePlayingIsRefusedBeforeAnythingIsAsked) {
  ASSERT_TRUE(StartUntilPainted({kBach.string()})) << session.Where();
  session.Step("play (Ctrl+L) until the synthesizer sounds");
  session.Keys("ctrl+l");
  ASSERT_TRUE(session.WaitUntil(
      [&] {
        std::error_code missing;
        return fs::file_size(session.SynthesizerAudioPath(), missing) > 0 && !missing;
      },
      10s))
      << session.Where();

  session.Step("Open (Ctrl+O) while playing");
  session.Keys("ctrl+o");
  const auto dialog = session.WaitForDialog();
  ASSERT_TRUE(dialog) << "Open said nothing\n" << session.Where();
  EXPECT_NE(dialog->title, "Open Music File") << "a file was asked for that would not be opened";
  const auto refusal = session.AnswerDialog("Return");
  ASSERT_TRUE(refusal) << session.Where();
  EXPECT_NE(refusal->text.find("while the song plays"), std::string::npos) << refusal->text;

  session.Step("stop (Ctrl+L)");
  session.Keys("ctrl+l");
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
