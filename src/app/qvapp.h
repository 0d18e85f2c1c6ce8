#pragma once
// The application object: builds the notifier, the context, the platform services and the
// folders in order, runs the context's start-up, shows the splash and the main frame, and on
// exit releases the context (which saves the settings) before the notifier.

#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/commandline.h"
#include "app/lastresort.h"

namespace qv {

class CurrentToolProperties;
class MusicToolManager;
class Notifier;
class QVContext;
class QVFrameWindow;
class RemoteMessageParser;
class UserInteraction;

namespace io {
class FolderManager;
class LinuxPlatform;
}  // namespace io

namespace ui {
class MessageBoxService;
class ModalLoops;
class WindowDispatcher;
}  // namespace ui

class QVApp final : public wxApp {
 public:
  using Clock = std::chrono::steady_clock;

  QVApp(CommandLineOptions options, Clock::time_point started);
  ~QVApp() override;

  // Builds everything and shows the main frame; a start-up failure is kept for
  // StartupFailure and the answer is false.
  bool OnInit() override;
  int OnExit() override;
  // An exception that reached the message loop is logged and shown once; the loop goes on.
  bool OnExceptionInMainLoop() override;

  // The message of the exception that stopped the start-up; empty when it went through.
  [[nodiscard]] const std::string& StartupFailure() const { return startupFailure_; }
  [[nodiscard]] QVFrameWindow* GetFrame() const { return frame_; }
  // The termination signal that ended the program (its edited song kept first); 0 otherwise.
  [[nodiscard]] int EndingSignal() const { return endingSignal_; }
  // Once the program has closed on the ending signal: ends the process with 128 + its number,
  // the log ended within the last resort's bound (no clean-up of the toolkit is waited for).
  [[noreturn]] void EndAfterSignal();

 private:
  void InitMainWindow();
  void ShowSplash();
  void ChooseMidiDevices();
  void DestroyWindows();
  void ShowStartupFailure() const;
  void ReleaseAll();
  // Looks, on the window thread, for a termination signal. From then on no new dialog shows,
  // and an open one is cancelled, whoever opened it. While an operation runs the song is not
  // kept: the operation stops at its next stop point, or finishes. Then the open dialogs are
  // cancelled first; once the main loop runs alone again the edited song
  // is kept and the frame closed without the save question, which ends the message loop. A
  // dialog that will not end leaves the program ended at once, with the song kept. Before the
  // main loop runs (the boxes of the start-up) every loop is a dialog's.
  void WatchForTermination();
  // Starts the thread that serves termination signals (blocked in every thread since main) and
  // the window thread's watch for them: before the first box of the start-up.
  void WatchForSignals();
  // Keeps the edited song and ends the process with 128 + the signal's number at once.
  [[noreturn]] void EndAtOnce(int signal, const char* why);
  // Ends the process with 128 + the signal's number through the last resort: the log ended
  // within its bound, and after its own ending when it has begun one (a loss being noted).
  [[noreturn]] void EndBySignal(int signal);
  // Keeps the edited song, unless the last resort has taken the ending over; `why`, when
  // given, is logged as the reason of the end before anything can end it.
  void KeepEditedSong(int signal, const char* why = nullptr);
  // Its own thread: waits for a termination signal, then ends the process if the window thread
  // does not end it in time (lastresort.h).
  void EndAsLastResort(const std::stop_token& stop);
  // Where edited songs are kept, in the order tried: beside the settings, then the user's
  // state folder.
  [[nodiscard]] std::vector<std::filesystem::path> RecoveryFolders() const;
  // Names the copies of edited songs that an earlier run kept when it was ended.
  void ShowRecoveredSongs();

  CommandLineOptions options_;
  Clock::time_point started_;
  std::unique_ptr<Notifier> notifier_;
  std::unique_ptr<QVContext> context_;
  std::unique_ptr<io::LinuxPlatform> platform_;
  std::unique_ptr<UserInteraction> userInteraction_;
  std::unique_ptr<ui::MessageBoxService> messageBox_;
  std::unique_ptr<io::FolderManager> folderManager_;
  std::unique_ptr<CurrentToolProperties> toolProperties_;
  std::unique_ptr<MusicToolManager> toolManager_;
  std::unique_ptr<ui::WindowDispatcher> dispatcher_;
  std::unique_ptr<RemoteMessageParser> remoteParser_;  // outlives the listener
  QVFrameWindow* frame_ = nullptr;                     // owned by the toolkit
  std::string startupFailure_;
  wxTimer terminationWatch_;
  std::unique_ptr<ui::ModalLoops> modalLoops_;
  int endingSignal_ = 0;
  Clock::time_point endingSince_;
  bool dialogsAsked_ = false;
  // Who ends the program: the window thread, which keeps the song, or the last resort.
  LastResort lastResort_{{}, [](int code) { std::_Exit(code); }};
  std::jthread lastResortThread_;  // last: stopped and joined before the rest goes
};

// The program: parses the command line, starts the toolkit and runs the application until
// its main window closes. Returns the process's exit code: 1 for a command-line error, a
// missing display or a failed start-up ("Fatal error: " and the reason on standard error),
// 128 + the signal's number when a termination signal ended it.
int RunApplication(int argc, char** argv);

}  // namespace qv
