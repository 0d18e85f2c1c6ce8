// Session: a termination signal (SIGTERM, SIGHUP or Ctrl+C's SIGINT) that comes while a dialog
// is up (File > Open, Save As, the save question, Edit Stave, the print dialog, and the boxes of
// the start-up) closes the dialog, keeps the edited song and ends the program with 128 + the
// signal's number. The program used to keep the song, wait for the dialog to be dismissed and
// then crash, or abort by itself while Edit Stave or the print dialog was up; a box of the
// start-up was ended by the signal itself, unlogged. The dialog must close by itself: the way
// out for one that does not (the song kept with it up) would end the program as well.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "session/sessiontest.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class SignalWithDialogSession : public SessionTest {
 protected:
  // Starts and edits the new song (File > Merge), so there is a song to keep. A file dialog
  // that lost the typed path is closed and the merge tried again.
  void StartEdited() {
    ASSERT_TRUE(StartUntilPainted({})) << session.Where();
    bool edited = false;
    for (int attempt = 0; attempt < 3 && !edited; ++attempt) {
      session.Step("edit the song: merge a MIDI file into it through File > Merge");
      ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
      session.Menu("f", "m");
      (void)session.AnswerFileDialog(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid");
      edited = session.WaitForTitle("edited", 20s);
      for (int closing = 0; closing < 3 && !edited && session.WaitForDialog(0s); ++closing)
        (void)session.AnswerDialog("Escape", 5s);
    }
    ASSERT_TRUE(edited) << session.Where();
  }

  // With the dialog the action opens up, sends the signal; the program must end on it alone.
  void SignalWithDialogUp(const std::function<void()>& openDialog, int signal,
                          const std::string& keptLine) {
    std::optional<TopWindow> dialog;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
      session.Step("open the dialog");
      ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
      openDialog();
      dialog = session.WaitForDialogTakingKeys();
    }
    ASSERT_TRUE(dialog) << "no dialog came up\n" << session.Where();
    const std::string closed =
        loglines::LogLinePattern(loglines::kDialogsClosedOnSignal, {std::to_string(signal)});
    SignalEndsTheProgram(*dialog, signal, closed, keptLine);
  }

  // A box of the start-up: up before the main window runs, the start waits for its answer.
  void SignalWithStartupBoxUp(const std::vector<std::string>& arguments, int signal) {
    session.Step("start the program");
    session.Start(arguments);
    const auto box = session.WaitForDialogTakingKeys();
    ASSERT_TRUE(box) << "no box came up\n" << session.Where();
    const std::string asked = loglines::LogLinePattern(loglines::kDialogsAskedToEnd);
    SignalEndsTheProgram(*box, signal, asked, Ended(signal));
  }

  // Sends the signal with the dialog up: the program ends by it, its log says the dialog was
  // told to close, and how the song was kept.
  void SignalEndsTheProgram(const TopWindow& dialog, int signal, const std::string& closedLine,
                            const std::string& keptLine) {
    session.Step("send signal " + std::to_string(signal) + " with \"" + dialog.title + "\" up");
    const std::size_t mark = session.LogMark();
    ASSERT_EQ(::kill(session.Pid(), signal), 0);
    const auto code = session.WaitForExit();
    ASSERT_TRUE(code) << "the program did not end with the dialog up\n" << session.Where();
    EXPECT_EQ(*code, 128 + signal) << session.Where();
    EXPECT_TRUE(session.WaitForLog(std::regex(closedLine), 1s, mark))
        << "the dialog did not close on the signal\n"
        << session.Where();
    EXPECT_TRUE(session.WaitForLog(std::regex(keptLine), 1s, mark)) << session.Where();
    const std::string errors = ReadFileBytes(session.Home() / "stderr.txt");
    for (const char* crash : {"free(", "Sanitizer", "runtime error:", "Segmentation"})
      EXPECT_EQ(errors.find(crash), std::string::npos) << errors;
  }

  static std::string Kept(int signal) {
    return loglines::LogLinePattern(loglines::kEndedKeepingSong, {std::to_string(signal)});
  }
  // Kept, or nothing to keep: a song only started, or one a double click on a stave marked.
  static std::string Ended(int signal) {
    return Kept(signal) + "|" +
           loglines::LogLinePattern(loglines::kEndedWithNothingToKeep, {std::to_string(signal)});
  }
};

TEST_F(SignalWithDialogSession, SigtermWithTheFirstRunBoxUp) {
  SignalWithStartupBoxUp({}, SIGTERM);
}

TEST_F(SignalWithDialogSession, SigintWithTheReportOfADamagedFileOfTheCommandLineUp) {
  const fs::path settings = session.Home() / "settings.toml";
  std::ofstream(settings) << "[Configure]\nVersionNumberOfLastRun = '4.0.192.0'\n";
  const fs::path damaged =
      TestData() / "midi-bad" / "jazz-soft-test-midi-files" / "test-not-a-midi-file.mid";
  SignalWithStartupBoxUp({"--config", settings.string(), damaged.string()}, SIGINT);
}

TEST_F(SignalWithDialogSession, SigtermWithFileOpenUp) {
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  SignalWithDialogUp([this] { session.Menu("f", "o"); }, SIGTERM, Ended(SIGTERM));
}

TEST_F(SignalWithDialogSession, SighupWithSaveAsUp) {
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  SignalWithDialogUp([this] { session.Menu("f", "a"); }, SIGHUP, Ended(SIGHUP));
}

TEST_F(SignalWithDialogSession, SigintWithTheSaveQuestionUp) {
  StartEdited();
  SignalWithDialogUp([this] { session.Menu("f", "x"); }, SIGINT, Kept(SIGINT));
}

TEST_F(SignalWithDialogSession, SighupWithThePrintDialogUp) {
  StartEdited();
  SignalWithDialogUp([this] { session.Keys("ctrl+p"); }, SIGHUP, Kept(SIGHUP));
}

TEST_F(SignalWithDialogSession, SigtermWithEditStaveUp) {
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  const auto stave = FindFirstStave(session.Display().Grab(*page));
  ASSERT_TRUE(stave && stave->barLines.size() >= 3) << "no stave with two bars on the page";
  const int x = page->x + (stave->barLines[1] + stave->barLines[2]) / 2;
  const int y = page->y + stave->Middle();
  SignalWithDialogUp(
      [&] {
        session.Display().Click(x, y);
        session.Display().Click(x, y);
      },
      SIGTERM, Ended(SIGTERM));
}

}  // namespace
}  // namespace qv::test
