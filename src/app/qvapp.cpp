#include "app/qvapp.h"

#include <wx/display.h>
#include <wx/init.h>
#include <wx/msgdlg.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/qvtitlewindow.h"
#include "common/log.h"
#include "common/logger.h"
#include "common/loglines.h"
#include "gui/frame/qvframewindow.h"
#include "notifier/notifier.h"
#include "platform/midi/fluidsynthoutput.h"
#include "platform/midi/linuxmidisystem.h"
#include "platform/shell/shellfolders.h"
#include "platform/shell/terminationsignals.h"
#include "platform/ui/linuxplatform.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messageboxservice.h"
#include "platform/ui/modalloops.h"
#include "platform/ui/testvisualstyles.h"
#include "platform/ui/userinteraction.h"
#include "platform/ui/windowdispatcher.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/frame/remotemessageparser.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/recoverycopy.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/playback/firstrunmididevices.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/musictoolmanager.h"

namespace qv {

namespace {

// Open dialogs have this long to close before the song is kept with them up.
constexpr auto kDialogsGiveUp = std::chrono::milliseconds(1000);

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Starts the toolkit with its OpenGL support off unless the user chose otherwise: nothing here
// draws with OpenGL, and looking for a GL driver is a large part of opening the display. The
// environment is given back, so programs started from here choose for themselves. The
// toolkit gets the program's name alone: the arguments are ours, parsed already, and one that
// is not UTF-8 (a file name) would make it complain in a box.
bool StartToolkit(char* programName) {
  constexpr const char* kGlChoice = "GDK_GL";
  const bool chosen = std::getenv(kGlChoice) != nullptr;
  if (!chosen) setenv(kGlChoice, "disable", 1);
  int count = 1;
  char* arguments[] = {programName, nullptr};
  const bool started = wxEntryStart(count, arguments);
  if (!chosen) unsetenv(kGlChoice);
  return started;
}

struct StartupError {
  std::string text;
  std::string caption;
};

// Before the toolkit runs, an error is printed and kept for its box.
std::optional<StartupError>& PendingStartupError() {
  static std::optional<StartupError> pending;
  return pending;
}

void ReportStartupError(const std::string& text, const std::string& caption) {
  std::cerr << caption << ": " << text << '\n';
  PendingStartupError() = StartupError{text, caption};
}

// Shows the kept error in an ownerless error box, when there is a display to show it on.
void ShowPendingStartupError(char* programName) {
  const auto& pending = PendingStartupError();
  if (!pending || !HasDisplay()) return;
  wxApp::SetInstance(new wxApp);
  int count = 1;
  char* arguments[] = {programName, nullptr};
  if (!wxEntryStart(count, arguments)) return;
  constexpr unsigned kErrorIcon = 0x10;
  ui::ShowMessageBox(nullptr, pending->text, pending->caption, kErrorIcon);
  wxEntryCleanup();
}

}  // namespace

QVApp::QVApp(CommandLineOptions options, Clock::time_point started)
    : options_(std::move(options)), started_(started) {}

QVApp::~QVApp() { ReleaseAll(); }

bool QVApp::OnInit() {
  try {
    WatchForSignals();
    InitMainWindow();
    CallAfter([this] { ShowRecoveredSongs(); });
    return true;
  } catch (const StoppedBySignal& stopped) {
    // The start-up's own work (the file given being read) stopped on a signal: nothing was
    // edited yet, and the program ends by the signal.
    EndAtOnce(stopped.Signal(), "during the start-up");
  } catch (const std::exception& error) {
    startupFailure_ = error.what();
  }
  DestroyWindows();
  ShowStartupFailure();
  return false;
}

// The watch runs in every loop of the window thread, a start-up box's included.
void QVApp::WatchForSignals() {
  modalLoops_ = std::make_unique<ui::ModalLoops>();
  TerminationCheckpoint::Install(
      [this](int signal) { EndAtOnce(signal, "while the window thread was busy"); });
  lastResortThread_ = std::jthread([this](const std::stop_token& stop) { EndAsLastResort(stop); });
  constexpr int kWatchMs = 100;
  terminationWatch_.SetOwner(this);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { WatchForTermination(); }, terminationWatch_.GetId());
  terminationWatch_.Start(kWatchMs);
}

void QVApp::InitMainWindow() {
  if (options_.testVisualStyles) TestVisualStyles();
  if (!options_.hideSplash) ShowSplash();
  notifier_ = std::make_unique<Notifier>();
  context_ = std::make_unique<QVContext>();
  platform_ = std::make_unique<io::LinuxPlatform>(nullptr);
  userInteraction_ = std::make_unique<UserInteraction>(platform_.get(), nullptr);
  messageBox_ = std::make_unique<ui::MessageBoxService>(nullptr);
  folderManager_ = std::make_unique<io::FolderManager>(platform_.get(), userInteraction_.get(),
                                                       platform_->GetExecutablePath());
  dispatcher_ = std::make_unique<ui::WindowDispatcher>();
  remoteParser_ = std::make_unique<RemoteMessageParser>(dispatcher_.get());
  const StartupServices services{
      notifier_.get(),
      nullptr,
      messageBox_.get(),
      folderManager_.get(),
      [this] { ChooseMidiDevices(); },
      [parser = remoteParser_.get()](std::string text) { parser->MessageParser(text); }};
  const LoggingOptions logging{options_.logLevel, options_.debugLogLevel, options_.logToConsole,
                               options_.logFile};
  context_->Init(options_.configFile, services, options_.listenPort, options_.debugLevel, logging);
  lastResort_.SetNotePlaces(RecoveryFolders());
  context_->GetUndoManager()->WatchModified(
      [this](bool modified) { lastResort_.SetSongEdited(modified); });
  toolProperties_ = std::make_unique<CurrentToolProperties>(context_.get(), notifier_.get());
  context_->SetCurrentToolProperties(toolProperties_.get());
  context_->SetToolPropertyTexts(&DumpTexts);
  toolManager_ = std::make_unique<MusicToolManager>(
      context_.get(), notifier_.get(),
      [this](const std::string& text, IQVBaseWindow::CanDisableWarning choice,
             const std::function<bool()>& isOn, std::function<void(bool)> setOn) {
        return frame_ != nullptr && frame_->ShowWarning(text, choice, isOn, setOn);
      });
  context_->SetToolManager(toolManager_.get());
  frame_ = new QVFrameWindow(context_.get(), context_->GetRulerConstructor(), dispatcher_.get(),
                             options_.fileToOpen, started_);
  SetTopWindow(frame_);
  frame_->SetupWindow();
  frame_->ListenToRemote(*remoteParser_, [context = context_.get()] { context->StopServer(); });
  frame_->Show();
}

// The windows use the context, so they go at once, before ReleaseAll frees it.
void QVApp::DestroyWindows() {
  for (wxWindow* window : wxTopLevelWindows) window->Destroy();
  frame_ = nullptr;
  DeletePendingObjects();
}

// A program started from a desktop menu has no console: the reason is shown, too.
void QVApp::ShowStartupFailure() const {
  if (startupFailure_.empty()) return;
  constexpr unsigned kErrorIcon = 0x10;
  ui::ShowMessageBox(nullptr, startupFailure_ + "\nThe program has not started.", "Quavermint Solo",
                     kErrorIcon);
}

void QVApp::ShowSplash() {
  const wxRect screen = wxDisplay(0U).GetGeometry();
  new QVTitleWindow(screen.GetWidth(), screen.GetHeight());
  // Shown while the start-up below runs, before the message loop does.
  Yield(true);
}

void QVApp::ChooseMidiDevices() {
  const midi::LinuxMidiSystem system(midi::FluidSynthOutput::kDefaultSoundFont);
  play::ChooseMidiOutputDevice(
      {system, *context_->GetConfig(), context_->GetControlFlags(), *messageBox_, nullptr});
}

void QVApp::WatchForTermination() {
  const int signal = platform::TerminationSignals::Received();
  if (signal == 0) return;
  if (endingSignal_ == 0) {
    endingSignal_ = signal;
    modalLoops_->RefuseNewDialogs();
    // A print job runs its pages in a loop of its own: it stops at the next page.
    if (context_) context_->SetAbortPrint(true);
  }
  if (RunningOperation::Running()) {
    // A box the operation opened (a failed save, a question) is answered as its Cancel or No,
    // as any other. A progress box pumps the loop between the operation's steps: the song is
    // kept once the operation has stopped (and the song is as it was before it) or finished,
    // here or at a checkpoint of the work that follows it. A box that does not close leaves
    // the ending to the last resort: the song is never kept in the middle of an operation.
    if (ui::ModalLoops::Nested()) ui::ModalLoops::CancelOpenDialogs();
    RunningOperation::SayStopping(signal);
    return;
  }
  if (endingSince_ == Clock::time_point{}) {
    // Served here from now on, in order.
    TerminationCheckpoint::Disarm();
    endingSince_ = Clock::now();
  }
  if (ui::ModalLoops::Nested()) {
    // The dialogs' callers run on when their loops return; until then nothing is closed.
    dialogsAsked_ = true;
    if (Clock::now() - endingSince_ < kDialogsGiveUp) {
      ui::ModalLoops::CancelOpenDialogs();
      return;
    }
    EndAtOnce(signal, "with a dialog that did not close");
  }
  if (dialogsAsked_) QV_LOG_INFO(loglines::kDialogsClosedOnSignal, signal);
  terminationWatch_.Stop();
  KeepEditedSong(signal);
  // The loop ends once the frame is gone, as after File > Exit: ending it at once would
  // release the context before the frame that uses it.
  if (frame_ != nullptr) frame_->CloseWithoutAsking();
}

void QVApp::EndAtOnce(int signal, const char* why) {
  KeepEditedSong(signal, why);
  EndBySignal(signal);
}

void QVApp::EndAfterSignal() { EndBySignal(endingSignal_); }

// The last resort ends the log and the process within its bound, after its own ending when it
// has begun one; the process ends here where an injected exit returned.
void QVApp::EndBySignal(int signal) {
  lastResort_.Finish(signal);
  logger::EndProcess(LastResort::kSignalledBase + signal);
}

void QVApp::EndAsLastResort(const std::stop_token& stop) {
  std::stop_callback release(stop, [] { platform::TerminationSignals::Release(); });
  const int signal = platform::TerminationSignals::WaitForSignal();
  if (signal == 0 || stop.stop_requested()) return;
  lastResort_.Serve(signal, stop);
}

std::vector<std::filesystem::path> QVApp::RecoveryFolders() const {
  std::vector<std::filesystem::path> folders{RecoveryCopy::Folder(*context_)};
  if (const auto state = platform::ShellFolders::StateFolder(); !state.empty())
    folders.push_back(state / "quavermint" / "recovery");
  return folders;
}

void QVApp::KeepEditedSong(int signal, const char* why) {
  if (!lastResort_.BeginKeeping()) return;
  if (!context_ || !context_->GetSong() || !context_->GetUndoManager()->IsModified()) {
    QV_LOG_ERROR(loglines::kEndedWithNothingToKeep, signal);
  } else if (const auto copy = RecoveryCopy::Write(*context_, RecoveryFolders())) {
    QV_LOG_ERROR(loglines::kEndedKeepingSong, signal, copy->string());
  } else {
    QV_LOG_ERROR("ended by signal {}; the edited song could not be kept: {}", signal,
                 copy.error().description);
  }
  if (why != nullptr) QV_LOG_ERROR("ended by signal {} {}", signal, why);
  // Closing the window and what it still has to do (a page being drawn) log nothing more.
  logger::EndLog();
  lastResort_.Kept();
}

void QVApp::ShowRecoveredSongs() {
  if (!context_ || !messageBox_) return;
  const auto folders = RecoveryFolders();
  for (const RecoveryCopy::Notice& notice : RecoveryCopy::PendingNotices(folders)) {
    QV_LOG_INFO("{}", notice.text);
    messageBox_->Show(frame_, notice.text, "Quavermint Solo", kOkWithInformationIcon);
    // A box closed by the program's ending was not read: its notice is told at the next start.
    if (platform::TerminationSignals::Received() != 0) return;
    RecoveryCopy::Told(folders, notice);
  }
}

int QVApp::OnExit() {
  terminationWatch_.Stop();
  TerminationCheckpoint::Install({});
  // After a signal the last resort still bounds the time the rest of the ending takes.
  if (platform::TerminationSignals::Received() == 0 && lastResortThread_.joinable()) {
    lastResortThread_.request_stop();
    lastResortThread_.join();
  }
  modalLoops_.reset();
  ReleaseAll();
  return wxApp::OnExit();
}

bool QVApp::OnExceptionInMainLoop() {
  try {
    throw;
  } catch (const StoppedBySignal& stopped) {
    // The program is ending: no box, and the watch keeps the song.
    QV_LOG_ERROR("unhandled: {}", stopped.what());
  } catch (const std::exception& error) {
    QV_LOG_ERROR("unhandled: {}", error.what());
    wxMessageBox(wxString::FromUTF8(error.what()), "Quavermint Solo", wxOK | wxICON_ERROR);
  } catch (...) {
    QV_LOG_ERROR("unhandled exception of unknown type");
  }
  return true;
}

// The context goes before the notifier, so nothing it saves or releases can notify a
// notifier that is gone.
void QVApp::ReleaseAll() {
  if (toolManager_) toolManager_->Disconnect();
  if (context_) {
    context_->SetToolManager(nullptr);
    context_->SetCurrentToolProperties(nullptr);
  }
  toolManager_.reset();
  toolProperties_.reset();
  context_.reset();
  remoteParser_.reset();
  dispatcher_.reset();
  folderManager_.reset();
  messageBox_.reset();
  userInteraction_.reset();
  platform_.reset();
  notifier_.reset();
}

int RunApplication(int argc, char** argv) {
  const auto started = QVApp::Clock::now();
  std::optional<CommandLineOptions> parsed;
  try {
    parsed = ParseCommandLine(argc, argv, std::cout, std::cerr, ReportStartupError);
  } catch (const std::exception& error) {
    ShowPendingStartupError(argv[0]);
    std::cerr << "Fatal error: " << error.what() << '\n';
    return 1;
  }
  if (!parsed) return 0;
  CommandLineOptions options = std::move(*parsed);
  if (!HasDisplay()) {
    std::cerr << "quavermint needs a display: start it on a desktop, or without one under "
                 "xvfb-run (xvfb-run -a quavermint FILE)\n";
    return 1;
  }
  auto* app = new QVApp(std::move(options), started);
  wxApp::SetInstance(app);
  if (!StartToolkit(argv[0])) {
    std::cerr << "Fatal error: the window toolkit could not start\n";
    return 1;
  }
  int code = 1;
  if (app->CallOnInit()) {
    code = app->OnRun();
  } else {
    std::cerr << "Fatal error: " << app->StartupFailure() << '\n';
  }
  app->OnExit();
  if (app->EndingSignal() != 0) app->EndAfterSignal();
  wxEntryCleanup();
  logger::FlushAll();
  return code;
}

}  // namespace qv
