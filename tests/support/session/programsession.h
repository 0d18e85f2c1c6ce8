#pragma once
// The real program started as a user starts it, in a temporary home of its own on a virtual
// display of its own, and driven from outside: its log is read as it grows, its dialogs are
// answered by real keys until they are gone, and every wait has a time limit. Each step of a
// session is named, so a failure says where the session stopped; the log and a screenshot are kept
// for the failure report.
//
//   ProgramSession session("open a MIDI file");
//   session.Step("start");
//   session.Start({file});
//   ASSERT_TRUE(session.WaitForLogAnswering(std::regex("first page painted"))) << session.Where();

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/session/virtualdisplay.h"
#include "support/session/xdisplay.h"
#include "support/tempfolder.h"

namespace qv::test {

using namespace std::chrono_literals;

// A message box or dialog the session answered: its title and the text the log gave for it.
struct AnsweredDialog {
  std::string title;
  std::string text;
};

class ProgramSession {
 public:
  using Seconds = std::chrono::duration<double>;
  // How long a step waits for the program to end the work it was given, on a machine that
  // other work loads: a limit that only keeps a step from waiting forever.
  static constexpr Seconds kBusyLimit = 60s;

  // The program under test: build/src/app/quavermint beside the test's build folder.
  static std::filesystem::path ProgramPath();

  explicit ProgramSession(std::string name);
  ~ProgramSession();  // kills the program when it still runs
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Starts another copy of the program from now on (one placed away from its support folders).
  void UseProgram(std::filesystem::path program) { program_ = std::move(program); }

  // Names what the session does next.
  void Step(std::string what);
  // Where the session stopped: the step, the dialogs open, the log's last lines.
  [[nodiscard]] std::string Where();

  // Starts the program with "--hidesplash -l <level> --log-file <log>" and the arguments. A
  // second start moves the first's log aside.
  void Start(const std::vector<std::string>& arguments, std::string_view logLevel = "info");
  // An environment variable the next start gives the program, over the session's own.
  void SetEnvironment(const std::string& name, const std::string& value) {
    environment_[name] = value;
  }
  // The next start writes its standard output into a pipe that holds `room` bytes (the system
  // may give a little more): the end it is read from, the session's, for the caller to read or
  // to leave full. -1 when no pipe could be made.
  int PipeStandardOutput(int room);
  [[nodiscard]] pid_t Pid() const { return pid_; }
  [[nodiscard]] const std::filesystem::path& Home() const { return home_.path; }
  [[nodiscard]] std::filesystem::path LogPath() const { return home_.path / "session.log"; }
  // What the built-in synthesizer played: raw 16-bit stereo samples at 44.1 kHz, written in
  // real time while its output is open.
  [[nodiscard]] std::filesystem::path SynthesizerAudioPath() const;

  [[nodiscard]] std::string Log() const;
  // The log's length now: waits given it look only at what is written after.
  [[nodiscard]] std::size_t LogMark() const { return Log().size(); }

  // Waits for a log line that matches; the match and its groups, or nothing at the time limit
  // or when the program ends.
  using LogMatch = std::vector<std::string>;
  std::optional<LogMatch> WaitForLog(const std::regex& pattern, Seconds limit = 30s,
                                     std::size_t from = 0);
  // The same, answering every message box that comes up meanwhile with Return.
  std::optional<LogMatch> WaitForLogAnswering(const std::regex& pattern, Seconds limit = 60s,
                                              std::size_t from = 0);

  // Waits until the condition holds; false at the time limit or when the program ends.
  bool WaitUntil(const std::function<bool()>& condition, Seconds limit = kBusyLimit);
  // Waits until the main window's title holds the text.
  bool WaitForTitle(std::string_view text, Seconds limit = kBusyLimit);

  // Waits for a dialog of the program (a window of the dialog type); a limit of 0 looks once.
  std::optional<TopWindow> WaitForDialog(Seconds limit = kBusyLimit);
  // A dialog, once it is painted and holds still, given the keyboard.
  std::optional<TopWindow> WaitForDialogTakingKeys(Seconds limit = kBusyLimit);
  // Answers the dialog that comes up with the keys, pressing them again until it is gone. The
  // keys go once the program has handled every key sent before (the dialog answers a ping), so
  // what was typed into the dialog is in it when it is answered.
  std::optional<AnsweredDialog> AnswerDialog(std::string_view keys, Seconds limit = kBusyLimit);
  // Answers the dialog that what was sent so far brings up, if any: the program has shown it by
  // the time it has handled everything sent and, after a pause, what that queued. Nothing when
  // no dialog is up then.
  std::optional<AnsweredDialog> AnswerDialogIfShown(std::string_view keys);
  // Types the text once into the control that has the keyboard in the dialog that comes up,
  // then answers the dialog with the keys.
  std::optional<AnsweredDialog> AnswerDialogAfterTyping(std::string_view text,
                                                        std::string_view keys,
                                                        Seconds limit = kBusyLimit);
  // Answers a file chooser with a full path typed into its location field.
  std::optional<AnsweredDialog> AnswerFileDialog(const std::filesystem::path& path,
                                                 Seconds limit = kBusyLimit);
  // Every dialog answered so far, in order.
  [[nodiscard]] const std::vector<AnsweredDialog>& Answered() const { return answered_; }

  // The main window: shown, not a dialog. Empty when it is not up.
  std::optional<TopWindow> MainWindow();
  // Waits until the program has handled every key and click sent so far (its main window
  // answers a ping); false at the time limit.
  bool TakesEverythingSent(Seconds limit = kBusyLimit);
  // Waits until the program has ended what it was doing and shows no dialog: its main window
  // answers a ping and no dialog is up before or after. Until then keys for the main window
  // are lost (a running operation's box keeps them from it) or wait behind the work. False at
  // the time limit or when the program ends.
  bool WaitUntilIdle(Seconds limit = kBusyLimit);
  // Keys sent to the main window once the program is idle, after giving it the keyboard.
  void Keys(std::string_view combo);
  // A menu command by its letters: Alt with the menu's letter, then the item's letter sent
  // to the menu once it shows (giving the main window the keyboard again may close it).
  // True once the menu has closed again; false when it did not show or stayed open.
  bool Menu(std::string_view menuLetter, std::string_view itemLetter);
  // Alt with the menu's letter once the program is idle: the menu's window once it shows.
  std::optional<TopWindow> OpenMenu(std::string_view menuLetter);
  [[nodiscard]] XDisplay& Display() { return display_; }

  // Waits for the program to end; its exit code, or nothing at the time limit.
  std::optional<int> WaitForExit(Seconds limit = kBusyLimit);
  [[nodiscard]] bool Running();

  // Keeps the log and a screenshot in session-failures/<name>/ of the working folder; returns
  // the folder.
  std::filesystem::path KeepForReport();

 private:
  // Closes both ends of the standard output pipe, where there is one.
  void CloseOutputPipe();
  [[nodiscard]] std::optional<TopWindow> OpenDialog();
  // Whether the main window is shown and answers a ping within one round.
  bool MainWindowTakesEverythingSent();
  // The text of the last message box logged since an answer began.
  [[nodiscard]] std::string LastMessageText() const;
  void Answer(const TopWindow& dialog, std::string_view keys);
  bool AnswerUntilGone(const TopWindow& dialog, const std::function<void()>& press, Seconds limit);
  // Waits until the dialog's program has handled every key sent so far (it answers a ping) or
  // the dialog is answered; false at the deadline.
  bool TakesEverythingSent(const TopWindow& dialog, std::chrono::steady_clock::time_point deadline);
  // Whether the dialog is gone, or another dialog has come up over it.
  bool Answered(const TopWindow& dialog);

  std::string name_;
  std::filesystem::path program_;
  std::string step_ = "not started";
  TempFolder home_;
  VirtualDisplay screen_;
  XDisplay display_;
  pid_t pid_ = 0;
  std::optional<int> exitCode_;
  std::vector<AnsweredDialog> answered_;
  std::map<std::string, std::string> environment_;
  std::size_t logAtLastAnswer_ = 0;
  int outputRead_ = -1;   // the pipe of standard output, when asked for: read here
  int outputWrite_ = -1;  // written by the program
};

}  // namespace qv::test
