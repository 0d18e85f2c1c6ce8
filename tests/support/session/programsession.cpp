#include "support/session/programsession.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "common/loglines.h"
#include "paths/testpaths.h"

extern char** environ;

namespace qv::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kPoll = 50ms;
constexpr auto kFirstPoll = 5ms;
// A dialog still up this long after its program took the keys did not get them.
constexpr auto kKeysLostAfter = 2s;
constexpr std::size_t kLogTailLines = 15;
constexpr const char* kSynthAudioFile = "synthesizer.raw";
// The fixed texts of a message box's log line: before its caption, and between it and the text.
// Not constexpr: GCC's undefined-behaviour checks make find() on the array no constant.
constexpr std::string_view kBoxLine = loglines::kMessageBoxShown;
const std::string_view kBoxOpening = kBoxLine.substr(0, kBoxLine.find('{'));
const std::string_view kBoxSeparator =
    kBoxLine.substr(kBoxLine.find('}') + 1, kBoxLine.rfind('{') - kBoxLine.find('}') - 1);

// The pauses between looks at what a wait waits for: short at first, as most waits end within
// milliseconds, then growing to kPoll, which keeps a long wait from busying the machine.
class Polls {
 public:
  void Pause() {
    std::this_thread::sleep_for(next_);
    next_ = std::min<std::chrono::milliseconds>(next_ * 2, kPoll);
  }

 private:
  std::chrono::milliseconds next_ = kFirstPoll;
};

// The environment of this process with the session's home, folders and display over it.
std::vector<std::string> SessionEnvironment(const fs::path& home, const VirtualDisplay& screen,
                                            const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> values;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
  }
  values["HOME"] = home.string();
  values["DISPLAY"] = screen.Name();
  values["XAUTHORITY"] = screen.AuthorityFile().string();
  values["XDG_CONFIG_HOME"] = (home / ".config").string();
  values["XDG_DATA_HOME"] = (home / ".local" / "share").string();
  values["XDG_MUSIC_DIR"] = (home / "Music").string();
  values["GSETTINGS_BACKEND"] = "memory";
  values["NO_AT_BRIDGE"] = "1";  // no accessibility bus to wait for
  values["QV_SYNTH_AUDIO_FILE"] = (home / kSynthAudioFile).string();
  for (const auto& [name, value] : overrides) values[name] = value;
  std::vector<std::string> environment;
  for (const auto& [key, value] : values) environment.push_back(key + "=" + value);
  return environment;
}

std::string LastLines(const std::string& text, std::size_t count) {
  if (text.empty()) return text;
  std::size_t at = text.size();
  for (std::size_t lines = 0; lines <= count && at > 0; ++lines) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text;
  }
  return text.substr(at + 1);
}

std::string SafeName(std::string name) {
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

}  // namespace

fs::path ProgramSession::ProgramPath() {
  return qv::test::BuildDir() / "src" / "app" / "quavermint";
}

ProgramSession::ProgramSession(std::string name)
    : name_(std::move(name)), program_(ProgramPath()), display_(screen_.Name(), screen_.Cookie()) {}

ProgramSession::~ProgramSession() {
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  CloseOutputPipe();
}

void ProgramSession::CloseOutputPipe() {
  for (int* end : {&outputRead_, &outputWrite_}) {
    if (*end >= 0) ::close(std::exchange(*end, -1));
  }
}

int ProgramSession::PipeStandardOutput(int room) {
  std::array<int, 2> ends{-1, -1};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return -1;
  (void)::fcntl(ends[1], F_SETPIPE_SZ, room);
  CloseOutputPipe();
  outputRead_ = ends[0];
  outputWrite_ = ends[1];
  return outputRead_;
}

void ProgramSession::Step(std::string what) {
  step_ = std::move(what);
  std::cerr << "[session " << name_ << "] " << step_ << '\n';
}

std::string ProgramSession::Where() {
  std::string where = fmt::format("stopped at: {}\n", step_);
  if (pid_ > 0) {
    if (Running()) {
      for (const auto& window : display_.WindowsOf(pid_)) {
        where +=
            fmt::format("window open: \"{}\"{}\n", window.title, window.dialog ? " (dialog)" : "");
      }
    } else if (exitCode_) {
      where += fmt::format("the program had ended with exit code {}\n", *exitCode_);
    }
  }
  where += "last lines of the log:\n" + LastLines(Log(), kLogTailLines);
  const std::string errors = ReadFileBytes(home_.path / "stderr.txt");
  if (!errors.empty()) where += "\nstandard error:\n" + LastLines(errors, kLogTailLines);
  return where;
}

void ProgramSession::Start(const std::vector<std::string>& arguments, std::string_view logLevel) {
  // A new start writes a new log; the earlier run's is kept beside it.
  std::error_code ignored;
  if (fs::exists(LogPath())) fs::rename(LogPath(), fs::path(LogPath()) += ".before", ignored);
  logAtLastAnswer_ = 0;
  const std::string program = program_.string();
  std::vector<std::string> args{program,      "--hidesplash",    "-l", std::string(logLevel),
                                "--log-file", LogPath().string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // A test machine has no sound card: the built-in synthesizer plays into a file (and the
  // rest of ALSA into its null device).
  std::ofstream(home_.path / ".asoundrc") << "pcm.!default { type null }\n";
  auto environment = SessionEnvironment(home_.path, screen_, environment_);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string out = (home_.path / "stdout.txt").string();
  const std::string err = (home_.path / "stderr.txt").string();
  if (outputWrite_ >= 0) {
    posix_spawn_file_actions_adddup2(&files, outputWrite_, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The program runs in its home, as from a desktop: files it offers in the working folder
  // (the print dialog's output.pdf) land there.
  const std::string folder = home_.path.string();
  posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
  exitCode_.reset();
  const int failed = posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  // The program holds the writing end now: the pipe reports its end when the program's ends.
  if (outputWrite_ >= 0) ::close(std::exchange(outputWrite_, -1));
  if (failed != 0) {
    pid_ = 0;
    throw std::runtime_error(
        fmt::format("{} could not be started: {}", program, std::strerror(failed)));
  }
}

fs::path ProgramSession::SynthesizerAudioPath() const { return home_.path / kSynthAudioFile; }

std::string ProgramSession::Log() const { return ReadFileBytes(LogPath()); }

bool ProgramSession::Running() {
  if (pid_ <= 0 || exitCode_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> ProgramSession::WaitForExit(Seconds limit) {
  const auto deadline = Clock::now() + limit;
  Polls polls;
  while (Running()) {
    if (Clock::now() > deadline) return std::nullopt;
    polls.Pause();
  }
  return exitCode_;
}

std::optional<ProgramSession::LogMatch> ProgramSession::WaitForLog(const std::regex& pattern,
                                                                   Seconds limit,
                                                                   std::size_t from) {
  const auto deadline = Clock::now() + limit;
  Polls polls;
  while (true) {
    const std::string text = Log();
    std::smatch match;
    if (text.size() > from && std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(from),
                                                text.cend(), match, pattern)) {
      return LogMatch(match.begin(), match.end());
    }
    if (Clock::now() > deadline || !Running()) return std::nullopt;
    polls.Pause();
  }
}

std::optional<ProgramSession::LogMatch> ProgramSession::WaitForLogAnswering(
    const std::regex& pattern, Seconds limit, std::size_t from) {
  const auto deadline = Clock::now() + limit;
  Polls polls;
  while (true) {
    if (auto found = WaitForLog(pattern, 0s, from)) return found;
    if (Clock::now() > deadline || !Running()) return std::nullopt;
    if (const auto dialog = OpenDialog()) Answer(*dialog, "Return");
    polls.Pause();
  }
}

bool ProgramSession::WaitUntil(const std::function<bool()>& condition, Seconds limit) {
  const auto deadline = Clock::now() + limit;
  Polls polls;
  while (!condition()) {
    if (Clock::now() > deadline || !Running()) return false;
    polls.Pause();
  }
  return true;
}

bool ProgramSession::WaitForTitle(std::string_view text, Seconds limit) {
  return WaitUntil(
      [this, text] {
        const auto main = MainWindow();
        return main && main->title.find(text) != std::string::npos;
      },
      limit);
}

std::optional<TopWindow> ProgramSession::OpenDialog() {
  if (!Running()) return std::nullopt;
  for (const auto& window : display_.WindowsOf(pid_)) {
    if (window.dialog) return window;
  }
  return std::nullopt;
}

std::optional<TopWindow> ProgramSession::WaitForDialog(Seconds limit) {
  const auto deadline = Clock::now() + limit;
  Polls polls;
  while (Running()) {
    if (auto dialog = OpenDialog()) return dialog;
    if (Clock::now() >= deadline) break;
    polls.Pause();
  }
  return std::nullopt;
}

std::optional<TopWindow> ProgramSession::WaitForDialogTakingKeys(Seconds limit) {
  const auto deadline = Clock::now() + limit;
  const auto dialog = WaitForDialog(limit);
  if (!dialog) return std::nullopt;
  Image shown = display_.Grab(dialog->rect);
  while (Running() && Clock::now() < deadline) {
    std::this_thread::sleep_for(kPoll);
    Image again = display_.Grab(dialog->rect);
    if (Compare(again, shown, 0).differing == 0) {
      display_.Focus(dialog->id);
      return dialog;
    }
    shown = std::move(again);
  }
  return std::nullopt;
}

std::string ProgramSession::LastMessageText() const {
  const std::string text = Log();
  const auto at = text.rfind(kBoxOpening);
  if (at == std::string::npos || at < logAtLastAnswer_) return {};
  const auto start = text.find(kBoxSeparator, at);
  if (start == std::string::npos) return {};
  // The text runs to the next record, which opens with "file:line:[date]".
  static const std::regex nextRecord(R"(\n[^\n]*:\d+:\[\d{4}-)");
  std::smatch next;
  const auto from = text.cbegin() + static_cast<std::ptrdiff_t>(start + kBoxSeparator.size());
  if (std::regex_search(from, text.cend(), next, nextRecord)) return {from, next[0].first};
  return {from, text.cend()};
}

bool ProgramSession::Answered(const TopWindow& dialog) {
  if (!Running() || !display_.IsShown(dialog.id)) return true;
  // Another dialog over this one is its answer's follow-up: keys meant for this one must not
  // reach it.
  for (const auto& window : display_.WindowsOf(pid_)) {
    if (window.dialog && window.id != dialog.id) return true;
  }
  return false;
}

bool ProgramSession::AnswerUntilGone(const TopWindow& dialog, const std::function<void()>& press,
                                     Seconds limit) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  // A dialog mapped a moment ago takes keys once its program has handled what came before.
  TakesEverythingSent(dialog, deadline);
  while (Clock::now() < deadline) {
    if (Answered(dialog)) return true;
    display_.Focus(dialog.id);
    press();
    // Pressed again only when the program has taken the keys and the dialog still stays: a
    // busy program takes them late, and keys pressed again would answer what comes next.
    if (!TakesEverythingSent(dialog, deadline)) break;
    const auto lost = Clock::now() + kKeysLostAfter;
    Polls polls;
    while (!Answered(dialog) && Clock::now() < std::min(lost, deadline)) polls.Pause();
  }
  return !Running() || !display_.IsShown(dialog.id);
}

bool ProgramSession::TakesEverythingSent(const TopWindow& dialog, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    if (Answered(dialog)) return true;
    if (display_.Ping(dialog.id, XDisplay::kPingRound)) return true;
  }
  return false;
}

void ProgramSession::Answer(const TopWindow& dialog, std::string_view keys) {
  // The program logs a message box's text just before showing it.
  AnsweredDialog answered{dialog.title, LastMessageText()};
  logAtLastAnswer_ = Log().size();
  std::cerr << "[session " << name_ << "] answering \"" << dialog.title << "\" with " << keys
            << '\n';
  if (AnswerUntilGone(
          dialog, [this, keys] { display_.Keys(keys); }, kBusyLimit)) {
    answered_.push_back(std::move(answered));
  }
}

std::optional<AnsweredDialog> ProgramSession::AnswerDialog(std::string_view keys, Seconds limit) {
  const auto dialog = WaitForDialog(limit);
  if (!dialog) return std::nullopt;
  const std::size_t before = answered_.size();
  Answer(*dialog, keys);
  if (answered_.size() == before) return std::nullopt;
  return answered_.back();
}

std::optional<AnsweredDialog> ProgramSession::AnswerDialogIfShown(std::string_view keys) {
  for (int round = 0; round < 2 && !OpenDialog(); ++round) {
    if (round > 0) std::this_thread::sleep_for(kPoll);
    if (!TakesEverythingSent()) return std::nullopt;
  }
  if (!OpenDialog()) return std::nullopt;
  return AnswerDialog(keys, 0s);
}

std::optional<AnsweredDialog> ProgramSession::AnswerDialogAfterTyping(std::string_view text,
                                                                      std::string_view keys,
                                                                      Seconds limit) {
  const auto dialog = WaitForDialogTakingKeys(limit);
  if (!dialog) return std::nullopt;
  std::cerr << "[session " << name_ << "] typing \"" << text << "\" into \"" << dialog->title
            << "\"\n";
  display_.Type(text);
  const std::size_t before = answered_.size();
  Answer(*dialog, keys);
  if (answered_.size() == before) return std::nullopt;
  return answered_.back();
}

std::optional<AnsweredDialog> ProgramSession::AnswerFileDialog(const fs::path& path,
                                                               Seconds limit) {
  const auto dialog = WaitForDialog(limit);
  if (!dialog) return std::nullopt;
  logAtLastAnswer_ = Log().size();
  std::cerr << "[session " << name_ << "] choosing " << path << " in \"" << dialog->title << "\"\n";
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  const bool gone = AnswerUntilGone(
      *dialog,
      [this, &path, &dialog, deadline] {
        // The location field takes a whole path; Ctrl+L opens it where it is hidden.
        display_.Keys("ctrl+l");
        display_.Keys("ctrl+a");
        display_.Type(path.string());
        // Return once the chooser holds the whole path.
        TakesEverythingSent(*dialog, deadline);
        // A busy chooser may take an earlier Return only now: this one would answer the box
        // its choice brings up.
        if (!Answered(*dialog)) display_.Keys("Return");
      },
      limit);
  if (!gone) return std::nullopt;
  answered_.push_back({dialog->title, path.string()});
  return answered_.back();
}

std::optional<TopWindow> ProgramSession::MainWindow() {
  if (!Running()) return std::nullopt;
  for (const auto& window : display_.WindowsOf(pid_)) {
    if (!window.dialog && window.title.starts_with("Quavermint Solo")) return window;
  }
  return std::nullopt;
}

bool ProgramSession::TakesEverythingSent(Seconds limit) {
  return WaitUntil([this] { return MainWindowTakesEverythingSent(); }, limit);
}

bool ProgramSession::MainWindowTakesEverythingSent() {
  const auto main = MainWindow();
  return main && display_.Ping(main->id, XDisplay::kPingRound);
}

bool ProgramSession::WaitUntilIdle(Seconds limit) {
  // The dialogs are looked at again after the answer: an operation started by an answer
  // shows its box before it reads the ping.
  return WaitUntil(
      [this] { return !OpenDialog() && MainWindowTakesEverythingSent() && !OpenDialog(); }, limit);
}

void ProgramSession::Keys(std::string_view combo) {
  if (!WaitUntilIdle()) {
    throw std::runtime_error(
        fmt::format("the program did not come back to its main window for {}", combo));
  }
  const auto main = MainWindow();
  if (!main) throw std::runtime_error("the main window is not shown");
  display_.Focus(main->id);
  display_.Keys(combo);
}

std::optional<TopWindow> ProgramSession::OpenMenu(std::string_view menuLetter) {
  const auto before = display_.WindowsOf(pid_);
  const auto shownMenu = [&]() -> std::optional<TopWindow> {
    for (auto& window : display_.WindowsOf(pid_)) {
      if (!window.dialog && std::ranges::find(before, window.id, &TopWindow::id) == before.end())
        return std::move(window);
    }
    return std::nullopt;
  };
  Keys("alt+" + std::string(menuLetter));
  // A busy machine may take seconds to show it: keys sent before it shows reach the page.
  std::optional<TopWindow> menu;
  WaitUntil([&] { return (menu = shownMenu()).has_value(); }, kBusyLimit);
  return menu;
}

bool ProgramSession::Menu(std::string_view menuLetter, std::string_view itemLetter) {
  const auto menu = OpenMenu(menuLetter);
  if (!menu) return false;
  // The letter reaches the menu once the program has handled the key that opened it.
  TakesEverythingSent();
  display_.Keys(itemLetter);
  return WaitUntil([this, &menu] { return !display_.IsShown(menu->id); }, kBusyLimit);
}

fs::path ProgramSession::KeepForReport() {
  const fs::path folder = fs::current_path() / "session-failures" / SafeName(name_);
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  fs::copy_file(LogPath(), folder / "session.log", fs::copy_options::overwrite_existing, ignored);
  fs::copy_file(home_.path / "stderr.txt", folder / "stderr.txt",
                fs::copy_options::overwrite_existing, ignored);
  display_.Grab(display_.ScreenSize()).WritePng(folder / "screen.png");
  return folder;
}

}  // namespace qv::test
