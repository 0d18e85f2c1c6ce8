// The real program timed from outside, as a user meets it, on a virtual display of its own:
//   start   process start to the first painted page, with no file (the template song) and
//           with each file given; the wall time from spawning to the painted page, and the
//           program's own figure from its main();
//   redraw  a full repaint of the page shown (F5), the page kept;
//   refresh the page built again and repainted (Shift+F5);
//   turn    Page Down: down the page shown, then the next page built and painted;
//   through (--through PAGE, alone) Page Down from the first page to the last: every turn, the
//           program's main thread CPU time a turn, and the repaints on the page given;
//   play    Play (Ctrl+L) to the first note sent to the MIDI output (logged at trace level),
//           from the start of the song each time;
//   memory  the resident memory (RSS) of the program 2 s after its last start's first paint,
//           whatever it loads once the page shows included;
//   entry   (--entry NOTES..., alone) a song of that many quavers opened, the Note tool chosen
//           on the tool bar and Space pressed at the insertion marker, stepped right before
//           each press: key to paint, and the main thread's CPU time from the key to 100 ms
//           after its paint. With --beside PATH that build is timed too, the two taking turns
//           song by song.
// Each start runs in a fresh temporary home whose settings already name this version, so no
// first-run question waits for an answer. Times of drawing are the program's own ("page area
// drawn in N ms", logged at debug level); key to paint is the wall time from the key press to
// the log record of the paint (millisecond records).
//
//   build/bench/program_bench [--runs N] [FILE...] [--play-only] [--program PATH]
//       [--through PAGE [--window WIDTH HEIGHT]] [--entry NOTES... [--beside PATH]]

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/loglines.h"
#include "paths/testpaths.h"
#include "programhome.h"
#include "qvcore/palettes/iconbuttons.h"
#include "support/session/framebuttons.h"
#include "support/session/programsession.h"

namespace {

namespace fs = std::filesystem;
using qv::bench::kRecordTime;
using qv::bench::RecordTime;
using qv::test::ProgramSession;
namespace loglines = qv::loglines;
using SystemClock = std::chrono::system_clock;
using namespace std::chrono_literals;

const std::regex kPainted(loglines::LogLinePattern(loglines::kFirstPagePainted));
// "page area 954x546 drawn in 3.21 ms" and " (page built)" when the page was built for it.
const std::regex kDrawn(kRecordTime + R"(\[debug\] \[RenderInto\] )" +
                        loglines::LogLinePattern(loglines::kPageAreaDrawn));
const std::regex kNoteSent(kRecordTime + R"(\[trace\] \[\w+\] )" +
                           loglines::LogLinePattern(loglines::kNoteOnSent));
const std::regex kNothingToPlay("There is no data to play");

struct Figures {
  std::vector<double> values;
  void Add(double value) { values.push_back(value); }
  [[nodiscard]] std::string Text() const {
    if (values.empty()) return "no figure";
    auto sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return fmt::format("median {:.1f} ms, best {:.1f}, worst {:.1f} ({} runs)",
                       sorted[sorted.size() / 2], sorted.front(), sorted.back(), sorted.size());
  }
};

// A main window of this size, at the screen's top left, when one is given.
struct WindowSize {
  int width = 0;
  int height = 0;
};

void PrepareHome(const fs::path& home, std::optional<WindowSize> window = std::nullopt) {
  const fs::path settings = qv::bench::PrepareHome(home);
  if (!window) return;
  std::ofstream(settings, std::ios::app) << fmt::format(
      "[Preferences]\nUseSavedLocation = true\n[Layout.Main]\nleft = 0\ntop = 0\nright = "
      "{}\nbottom = {}\n",
      window->width, window->height);
}

double MsBetween(SystemClock::time_point from, SystemClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct StartFigures {
  Figures wall;
  Figures fromMain;
};

// One start until the first paint; false when it did not paint in time.
bool TimeStart(ProgramSession& session, const std::vector<std::string>& arguments,
               StartFigures& figures) {
  const auto spawned = std::chrono::steady_clock::now();
  session.Start(arguments, "debug");
  const auto painted = session.WaitForLog(kPainted, 120s);
  if (!painted) return false;
  figures.wall.Add(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawned)
          .count());
  figures.fromMain.Add(std::stod((*painted)[1]));
  return true;
}

// The resident memory of a process in megabytes; nothing when it cannot be read.
std::optional<double> ResidentMegabytes(pid_t pid) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return std::nullopt;
}

// The CPU time the process's main thread has used so far, in milliseconds.
double MainThreadCpuMs(pid_t pid) {
  std::ifstream schedstat(fmt::format("/proc/{}/schedstat", pid));
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds / 1e6;
}

// How long after the first paint the memory is read: what loads once the page shows (the
// synthesizer) is loaded by then.
constexpr auto kSettledAfterPaint = 2s;

// How long a key's paint is waited for.
constexpr auto kKeyLimit = 10s;

struct KeyFigures {
  Figures drawn;
  Figures keyToPaint;
};

// The first paint logged from the mark on that built its page, or that did not (either, when
// `built` is empty).
std::optional<std::vector<std::string>> FirstPaint(const std::string& log, std::size_t mark,
                                                   std::optional<bool> built) {
  if (log.size() <= mark) return std::nullopt;
  for (auto it = std::sregex_iterator(log.cbegin() + static_cast<std::ptrdiff_t>(mark), log.cend(),
                                      kDrawn);
       it != std::sregex_iterator(); ++it) {
    if (!built || ((*it)[11].length() > 0) == *built) {
      return std::vector<std::string>(it->begin(), it->end());
    }
  }
  return std::nullopt;
}

// Page Down `presses` times: it scrolls down the page shown, and on its last screen turns to
// the next page (built and painted). The figures of the turns and of the scrolls apart.
void TimePageDown(ProgramSession& session, int presses) {
  Figures turns;
  Figures scrolls;
  const auto main = session.MainWindow();
  if (!main) throw std::runtime_error("the main window is not shown");
  session.Display().Focus(main->id);
  for (int press = 0; press < presses; ++press) {
    const std::size_t mark = session.LogMark();
    const auto pressed = SystemClock::now();
    session.Display().Keys("Next");
    std::optional<std::vector<std::string>> drawn;
    session.WaitUntil([&] { return (drawn = FirstPaint(session.Log(), mark, {})).has_value(); },
                      kKeyLimit);
    if (!drawn) break;  // the last page's last screen
    (!(*drawn)[11].empty() ? turns : scrolls).Add(MsBetween(pressed, RecordTime(*drawn)));
    std::this_thread::sleep_for(100ms);
  }
  fmt::print("  Page Down, key to paint: turning the page {}; scrolling down it {}\n", turns.Text(),
             scrolls.Text());
}

// Page Down from the first page to the last: the median of every page turn, the turn onto
// `page`, and on that page the full repaint (F5) and the page built again (Shift+F5).
void TimeThroughFile(ProgramSession& session, int page, int runs);

// Presses the key `runs` times, each time waiting for the paint it causes.
KeyFigures TimeKey(ProgramSession& session, std::string_view key, bool built, int runs) {
  KeyFigures figures;
  const auto main = session.MainWindow();
  if (!main) throw std::runtime_error("the main window is not shown");
  session.Display().Focus(main->id);
  for (int run = 0; run < runs; ++run) {
    const std::size_t mark = session.LogMark();
    const auto pressed = SystemClock::now();
    session.Display().Keys(key);
    const auto deadline = std::chrono::steady_clock::now() + kKeyLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto drawn = FirstPaint(session.Log(), mark, built);
      if (drawn) {
        figures.drawn.Add(std::stod((*drawn)[10]));
        figures.keyToPaint.Add(MsBetween(pressed, RecordTime(*drawn)));
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    // A key that paints nothing (Page Down on the last page) is not pressed again.
    if (figures.drawn.values.size() <= static_cast<std::size_t>(run)) return figures;
    std::this_thread::sleep_for(100ms);  // the paint's idle time passes before the next key
  }
  return figures;
}

void Report(std::string_view what, const KeyFigures& figures) {
  fmt::print("  {}: drawing {}; key to paint {}\n", what, figures.drawn.Text(),
             figures.keyToPaint.Text());
}

struct PageKeyPaint {
  double keyToPaint = 0;
  bool built = false;  // the page was built for the paint: the key turned the page
  long paints = 0;     // page area paints from the key to 100 ms after the first
};

// Presses a paging key and waits for its paint; nothing when it paints nothing.
std::optional<PageKeyPaint> PressPageKey(ProgramSession& session, std::string_view key) {
  const std::size_t mark = session.LogMark();
  const auto pressed = SystemClock::now();
  session.Display().Keys(key);
  std::optional<std::vector<std::string>> drawn;
  session.WaitUntil([&] { return (drawn = FirstPaint(session.Log(), mark, {})).has_value(); },
                    kKeyLimit);
  if (!drawn) return std::nullopt;
  std::this_thread::sleep_for(100ms);
  const std::string log = session.Log().substr(mark);
  return PageKeyPaint{
      MsBetween(pressed, RecordTime(*drawn)), !(*drawn)[11].empty(),
      std::distance(std::sregex_iterator(log.begin(), log.end(), kDrawn), std::sregex_iterator())};
}

void TimeThroughFile(ProgramSession& session, int page, int runs) {
  Figures turns;
  Figures turnOntoPage;
  long mostPaints = 0;
  const auto main = session.MainWindow();
  if (!main) throw std::runtime_error("the main window is not shown");
  session.Display().Focus(main->id);
  int shown = 1;
  double turnCpu = 0;
  for (;;) {
    const double cpuBefore = MainThreadCpuMs(session.Pid());
    const auto pressed = PressPageKey(session, "Next");
    if (!pressed) break;
    if (!pressed->built) continue;
    turnCpu += MainThreadCpuMs(session.Pid()) - cpuBefore;
    ++shown;
    turns.Add(pressed->keyToPaint);
    mostPaints = std::max(mostPaints, pressed->paints);
    if (shown != page) continue;
    turnOntoPage.Add(pressed->keyToPaint);
    Report(fmt::format("page {}: full repaint (F5)", page), TimeKey(session, "F5", false, runs));
    Report(fmt::format("page {}: page built and repainted (Shift+F5)", page),
           TimeKey(session, "shift+F5", true, runs));
    // Back to the previous page's last screen and on again, the page laid out before.
    for (int run = 1; run < runs; ++run) {
      if (!PressPageKey(session, "Prior")) break;
      if (const auto again = PressPageKey(session, "Next")) turnOntoPage.Add(again->keyToPaint);
    }
  }
  fmt::print(
      "  Page Down through {} pages, key to paint of a turn: {} (at most {} paints a turn); onto "
      "page {}: {}\n",
      shown, turns.Text(), mostPaints, page, turnOntoPage.Text());
  if (!turns.values.empty()) {
    fmt::print("  main thread CPU a turn, key press to 100 ms after its paint: {:.2f} ms\n",
               turnCpu / static_cast<double>(turns.values.size()));
  }
}

// Play from the start of the song `runs` times: the time from the key to the first note sent.
// The first run opens the synthesizer.
bool TimePlay(const fs::path& file, int runs, const std::optional<fs::path>& program) {
  ProgramSession session("bench play " + file.filename().string());
  if (program) session.UseProgram(*program);
  PrepareHome(session.Home());
  session.Start({file.string()}, "trace");
  if (!session.WaitForLog(kPainted, 120s)) {
    std::cerr << session.Where() << '\n';
    return false;
  }
  Figures first;
  Figures again;
  for (int run = 0; run < runs; ++run) {
    // The main window has the keyboard before the clock starts: giving it takes a pause.
    const auto main = session.MainWindow();
    if (!main) {
      std::cerr << session.Where() << '\n';
      return false;
    }
    session.Display().Focus(main->id);
    const std::size_t mark = session.LogMark();
    const auto pressed = SystemClock::now();
    session.Display().Keys("ctrl+l");
    const auto sent = session.WaitForLog(kNoteSent, 30s, mark);
    if (!sent) {
      if (session.WaitForLog(kNothingToPlay, 0s, mark)) {
        fmt::print("{}\n  Play: the song has no notes to play\n", file.filename().string());
        return true;
      }
      std::cerr << "no note was sent\n" << session.Where() << '\n';
      return false;
    }
    (run == 0 ? first : again).Add(MsBetween(pressed, RecordTime(*sent)));
    session.Keys("ctrl+l");
    // Player > Rewind, so the next play starts where the song does.
    session.Menu("l", "w");
    std::this_thread::sleep_for(300ms);
  }
  fmt::print("{}\n  Play to the first note sent: first {}; again {}\n", file.filename().string(),
             first.Text(), again.Text());
  std::cout.flush();
  return true;
}

bool BenchOne(const std::optional<fs::path>& file, int runs,
              const std::optional<fs::path>& program) {
  const std::string name = file ? file->filename().string() : "empty song";
  ProgramSession session("bench " + name);
  if (program) session.UseProgram(*program);
  PrepareHome(session.Home());
  std::vector<std::string> arguments;
  if (file) arguments.push_back(file->string());
  StartFigures start;
  for (int run = 0; run < runs; ++run) {
    if (!TimeStart(session, arguments, start)) {
      std::cerr << name << ": " << session.Where() << '\n';
      return false;
    }
    if (run + 1 < runs) {
      session.Keys("alt+f");
      session.Keys("x");
      if (!session.WaitForExit(30s)) return false;
    }
  }
  fmt::print("{}\n  start to first page: wall {}; from main() {}\n", name, start.wall.Text(),
             start.fromMain.Text());
  std::this_thread::sleep_for(kSettledAfterPaint);
  if (const auto resident = ResidentMegabytes(session.Pid())) {
    fmt::print("  memory (RSS) {:.1f} MB, {} s after the first paint\n", *resident,
               kSettledAfterPaint.count());
  }
  Report("full repaint (F5)", TimeKey(session, "F5", false, runs * 4));
  Report("page built and repainted (Shift+F5)", TimeKey(session, "shift+F5", true, runs * 4));
  TimePageDown(session, runs * 4);
  std::cout.flush();
  return true;
}

bool ThroughOne(const fs::path& file, const std::optional<fs::path>& program,
                std::optional<WindowSize> window, int page, int runs) {
  ProgramSession session("bench through " + file.filename().string());
  if (program) session.UseProgram(*program);
  PrepareHome(session.Home(), window);
  session.Start({file.string()}, "debug");
  if (!session.WaitForLog(kPainted, 120s)) {
    std::cerr << file.filename().string() << ": " << session.Where() << '\n';
    return false;
  }
  fmt::print("{}\n", file.filename().string());
  TimeThroughFile(session, page, runs);
  std::cout.flush();
  return true;
}

struct EntryFigures {
  Figures keyToPaint;
  Figures cpu;
};

// The page window's place on the screen, from the first paint's record.
qv::test::ScreenRect PageFromFirstPaint(const std::vector<std::string>& painted) {
  return {std::stoi(painted[4]), std::stoi(painted[5]), std::stoi(painted[2]),
          std::stoi(painted[3])};
}

// Clicks the Note tool's button until the button shows it current.
bool ChooseNoteTool(ProgramSession& session, const qv::test::ScreenRect& page) {
  constexpr int kNoteTool = 2;
  constexpr int kChannelTolerance = 48;
  const qv::test::ScreenPoint at = qv::test::ToolButtonCentre(page, kNoteTool);
  const qv::test::ScreenRect button{at.x - qv::kToolButtonWidth / 2 + 2,
                                    at.y - qv::kToolButtonHeight / 2 + 2, qv::kToolButtonWidth - 4,
                                    qv::kToolButtonHeight - 4};
  if (const auto main = session.MainWindow()) session.Display().Focus(main->id);
  if (!session.TakesEverythingSent(kKeyLimit)) return false;
  const qv::test::Image notCurrent = session.Display().Grab(button);
  for (int attempt = 0; attempt < 3; ++attempt) {
    session.Display().Click(at.x, at.y);
    const auto current = [&] {
      return qv::test::Compare(session.Display().Grab(button), notCurrent, kChannelTolerance)
                 .differing > 10;
    };
    if (session.WaitUntil(current, 5s)) return true;
  }
  return false;
}

// Space at the marker `runs` times in a song of `notes` quavers, the marker a step right each
// time.
EntryFigures TimeEntry(const fs::path& program, int notes, int runs) {
  ProgramSession session("bench entry");
  session.UseProgram(program);
  PrepareHome(session.Home());
  const fs::path quavers = qv::bench::WriteQuavers(session.Home() / "quavers.mid", notes);
  session.Start({quavers.string()}, "debug");
  const auto painted = session.WaitForLog(kPainted, 300s);
  if (!painted) throw std::runtime_error("no first page\n" + session.Where());
  if (!ChooseNoteTool(session, PageFromFirstPaint(*painted))) {
    throw std::runtime_error("the Note tool was not chosen\n" + session.Where());
  }
  EntryFigures figures;
  for (int run = 0; run < runs; ++run) {
    session.Keys("Right");
    if (!session.TakesEverythingSent(kKeyLimit)) break;
    std::this_thread::sleep_for(100ms);
    const std::size_t mark = session.LogMark();
    const double cpuBefore = MainThreadCpuMs(session.Pid());
    const auto pressed = SystemClock::now();
    session.Display().Keys("space");
    std::optional<std::vector<std::string>> drawn;
    session.WaitUntil([&] { return (drawn = FirstPaint(session.Log(), mark, {})).has_value(); },
                      kKeyLimit);
    if (!drawn) throw std::runtime_error("Space painted nothing\n" + session.Where());
    std::this_thread::sleep_for(100ms);
    figures.keyToPaint.Add(MsBetween(pressed, RecordTime(*drawn)));
    figures.cpu.Add(MainThreadCpuMs(session.Pid()) - cpuBefore);
  }
  return figures;
}

void TimeEntries(const std::vector<int>& counts, const std::vector<fs::path>& programs, int runs) {
  for (const int notes : counts) {
    for (const auto& program : programs) {
      const EntryFigures figures = TimeEntry(program, notes, runs);
      fmt::print("{} notes, {}\n  Space: key to paint {}; main thread CPU {}\n", notes,
                 program.string(), figures.keyToPaint.Text(), figures.cpu.Text());
      std::cout.flush();
    }
  }
}

fs::path TestMidiFolder() { return qv::test::TestDataDir() / "midi"; }

// The largest file of the MIDI test set, by bytes.
fs::path LargestTestFile() {
  const fs::path folder = TestMidiFolder();
  fs::path largest;
  std::uintmax_t most = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi") &&
        entry.file_size() > most) {
      most = entry.file_size();
      largest = entry.path();
    }
  }
  return largest;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times the real program: start to first page, repaint, page turn, play"};
  int runs = 5;
  bool playOnly = false;
  std::optional<fs::path> program;
  std::vector<fs::path> files;
  app.add_option("--runs", runs, "starts of each case, and a quarter of the key presses")
      ->check(CLI::PositiveNumber);
  app.add_flag("--play-only", playOnly, "time only Play to the first note");
  app.add_option("--program", program, "the program to time (default: this build's)")
      ->check(CLI::ExistingFile);
  app.add_option("FILE", files,
                 "files to open (default: the largest test MIDI file, and the largest with music)")
      ->check(CLI::ExistingFile);
  std::optional<int> throughPage;
  app.add_option("--through", throughPage,
                 "only Page Down through each file, with the repaints on this page")
      ->check(CLI::PositiveNumber);
  std::optional<std::vector<int>> windowSize;
  app.add_option("--window", windowSize, "WIDTH HEIGHT of the main window with --through")
      ->expected(2);
  std::vector<int> entryCounts;
  app.add_option("--entry", entryCounts,
                 "only time Space with the Note tool in songs of so many notes")
      ->check(CLI::PositiveNumber);
  std::optional<fs::path> beside;
  app.add_option("--beside", beside, "another build timed in turn with --entry")
      ->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  const auto window =
      windowSize ? std::optional<WindowSize>({windowSize->at(0), windowSize->at(1)}) : std::nullopt;
  if (files.empty()) {
    files = {LargestTestFile(),
             TestMidiFolder() / "tonejs-midi" / "bartok" / "concerto_for_orchestra_1.mid"};
  }
  try {
    if (!entryCounts.empty()) {
      std::vector<fs::path> programs{program.value_or(ProgramSession::ProgramPath())};
      if (beside) programs.push_back(*beside);
      TimeEntries(entryCounts, programs, runs * 4);
      return 0;
    }
    if (throughPage) {
      for (const auto& file : files) {
        if (!ThroughOne(file, program, window, *throughPage, runs)) return 1;
      }
      return 0;
    }
    bool ok = true;
    if (!playOnly) {
      ok = BenchOne(std::nullopt, runs, program);
      for (const auto& file : files) ok = BenchOne(file, runs, program) && ok;
    }
    for (const auto& file : files) ok = TimePlay(file, runs, program) && ok;
    return ok ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
