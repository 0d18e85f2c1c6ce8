// Session: a termination signal that comes while a box of a save is up (Ctrl+S into a folder
// removed since the song was opened, Save As into a folder that takes no file, the question
// whether to save without a backup) answers the box as its Cancel or No, ends the program with
// 128 + the signal's number and keeps the edited song. The save holds its operation while the box
// asks, and the program used to wait for the box for good, ignoring every later signal.
#include <signal.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/framebuttons.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The note Space enters at bar 2 of the template (4/4): B4 on the middle line.
constexpr Tick kSecondBarOfFourFour = 4 * 240;
constexpr int kMiddleLineB4 = 35 + 6;
const std::vector<NoteAt> kEnteredNote{{kSecondBarOfFourFour, kMiddleLineB4}};

class SignalWithFailedSaveSession : public SessionTest {
 protected:
  void Start() {
    const auto page = StartUntilPainted({});
    ASSERT_TRUE(page) << session.Where();
    page_ = *page;
  }

  // One note, entered with the Note tool and Space at bar 2.
  void EnterANote() {
    ClickUntilCurrent(page_, ToolButtonCentre(page_, kNoteTool), kNoteTool);
    session.Step("Go To (Ctrl+G) bar 2 and Space");
    session.Keys("ctrl+g");
    ASSERT_TRUE(session.AnswerDialogAfterTyping("b2", "Return")) << session.Where();
    session.Keys("space");
    ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
  }

  // With the box of the save up (the log shows `shown`), sends SIGTERM: the program ends by it,
  // and the copy it kept holds the entered note.
  void SigtermWithTheBoxUp(const std::string& shown, std::size_t mark) {
    session.Step("wait for the box of the save");
    ASSERT_TRUE(session.WaitForLog(std::regex(shown), 30s, mark)) << session.Where();
    const auto box = session.WaitForDialogTakingKeys();
    ASSERT_TRUE(box) << "no box came up\n" << session.Where();
    session.Step("send SIGTERM with \"" + box->title + "\" up");
    ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
    const auto code = session.WaitForExit();
    ASSERT_TRUE(code) << "the program did not end with the box up\n" << session.Where();
    EXPECT_EQ(*code, 128 + SIGTERM) << session.Where();
    const auto kept = session.WaitForLog(
        std::regex(loglines::LogLinePattern(loglines::kEndedKeepingSong, {"15"})), 0s, mark);
    ASSERT_TRUE(kept) << "no copy kept\n" << session.Where();
    EXPECT_EQ(SongNotes(fs::path((*kept)[1])), kEnteredNote);
  }

  ScreenRect page_;
};

TEST_F(SignalWithFailedSaveSession, SigtermWithCtrlSIntoARemovedFolderAnswered) {
  const fs::path folder = session.Home() / "G";
  fs::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(Start());
  SaveAs(folder / "song.qvw");
  ASSERT_NO_FATAL_FAILURE(EnterANote());
  session.Step("remove the song's folder, then Ctrl+S");
  fs::remove_all(folder);
  const std::size_t mark = session.LogMark();
  session.Keys("ctrl+s");
  SigtermWithTheBoxUp("message box .*was not saved", mark);
}

// /proc takes no new file, whoever asks (the tests may run as root).
TEST_F(SignalWithFailedSaveSession, SigtermWithSaveAsIntoAFolderThatTakesNoFileAnswered) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(EnterANote());
  session.Step("File > Save As into /proc");
  const std::size_t mark = session.LogMark();
  ASSERT_TRUE(session.Menu("f", "a")) << session.Where();
  ASSERT_TRUE(session.AnswerFileDialog("/proc/quavermint-song.qvw")) << session.Where();
  SigtermWithTheBoxUp("message box .*was not saved", mark);
}

// A folder where the backup copy would go stands in its way: the save asks whether to go on
// without one, and the signal answers No.
TEST_F(SignalWithFailedSaveSession, SigtermWithTheQuestionOfASaveWithoutABackupAnsweredNo) {
  const fs::path folder = session.Home() / "G";
  fs::create_directories(folder / "song.~qvw" / "in the way");
  ASSERT_NO_FATAL_FAILURE(Start());
  SaveAs(folder / "song.qvw");
  ASSERT_NO_FATAL_FAILURE(EnterANote());
  session.Step("Ctrl+S");
  const std::size_t mark = session.LogMark();
  session.Keys("ctrl+s");
  SigtermWithTheBoxUp("without a backup\\?", mark);
  EXPECT_TRUE(SongNotes(folder / "song.qvw").empty()) << "the song was saved without a backup";
}

}  // namespace
}  // namespace qv::test
