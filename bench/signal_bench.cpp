// The time from a termination signal to the end of the real program, while it works on an
// edited song (run under xvfb-run). Each case starts the program on a song of quavers made on
// the spot, edits it (a small MIDI file merged in), starts the work, sends the signal once the
// work has run for the time given and times the end from outside; it says how the program
// ended and whether the song was kept. With --full the work runs to its end once first, timed
// from the start to the end of its command (the page updates it queued not counted).
//   autolayout  Edit > Select All, Tools > Auto Layout with its default options
//   compress    Edit > Select All, Tools > Compress/Expand to twice the length
//   delete      Edit > Select All, the Delete key
//   merge       File > Merge of the file of quavers into the edited template song
//   saveas      File > Save As of the song as a score file
//   idle        nothing: the edited song is only kept
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/signal_bench --case autolayout
//       --notes 32000 [--signal INT] [--after 1.0] [--full] [--program PATH]
//       [--log-level info] [--keep-log FILE]

#include <fmt/core.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/loglines.h"
#include "paths/testpaths.h"
#include "programhome.h"
#include "qvcore/foundation/commandids.h"
#include "support/session/programsession.h"

namespace {

namespace fs = std::filesystem;
using qv::bench::PrepareHome;
using qv::bench::WriteQuavers;
using qv::test::ProgramSession;
namespace loglines = qv::loglines;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kLimit = 600s;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void Require(bool done, const std::string& what, ProgramSession& session) {
  if (!done) throw std::runtime_error(what + "\n" + session.Where());
}

struct Case {
  std::string name;
  int notes = 0;
  int signal = SIGTERM;
  double after = 1.0;
};

class SignalRun {
 public:
  SignalRun(const Case& bench, const std::optional<fs::path>& program,
            std::optional<fs::path> keptLog = std::nullopt)
      : bench_(bench), keptLog_(std::move(keptLog)) {
    if (program) session_.UseProgram(*program);
    PrepareHome(session_.Home());
    quavers_ =
        WriteQuavers(session_.Home() / fmt::format("quavers {}.mid", bench.notes), bench.notes);
  }

  // Starts the program, edits the song and starts the work; the time it started. At debug level
  // the program logs the end of each command; at its own level (error) it logs how it ended.
  Clock::time_point StartWork(std::string_view logLevel) {
    std::vector<std::string> arguments;
    if (bench_.name != "merge") arguments.push_back(quavers_.string());
    session_.Start(arguments, logLevel);
    Require(session_.WaitForTitle("Quavermint", kLimit) && session_.TakesEverythingSent(kLimit),
            "no main window", session_);
    Require(session_.Menu("f", "m"), "no File menu", session_);
    Require(session_
                .AnswerFileDialog(qv::test::TestDataDir() / "midi" / "tonejs-midi" / "bach" /
                                  "bach_846.mid")
                .has_value(),
            "no merge", session_);
    Require(session_.WaitForTitle("edited", kLimit), "not edited", session_);
    // Twice: a ping may be answered while the file dialog closes, before the merge.
    Require(session_.TakesEverythingSent(kLimit) && session_.TakesEverythingSent(kLimit),
            "no main window", session_);
    logAtWork_ = session_.LogMark();
    if (bench_.name == "autolayout") {
      Require(session_.Menu("e", "a"), "no Select All", session_);
      Require(session_.Menu("t", "a"), "no Tools menu", session_);
      Require(session_.AnswerDialog("Return").has_value(), "no options dialog", session_);
    } else if (bench_.name == "compress") {
      // Every beat twice as long: the first field, its text chosen as the dialog opens.
      Require(session_.Menu("e", "a"), "no Select All", session_);
      Require(session_.Menu("t", "c"), "no Tools menu", session_);
      Require(session_.AnswerDialogAfterTyping("200", "Return").has_value(), "no options dialog",
              session_);
    } else if (bench_.name == "delete") {
      Require(session_.Menu("e", "a"), "no Select All", session_);
      session_.Keys("Delete");
    } else if (bench_.name == "merge") {
      Require(session_.Menu("f", "m"), "no File menu", session_);
      Require(session_.AnswerFileDialog(quavers_).has_value(), "no merge", session_);
    } else if (bench_.name == "saveas") {
      Require(session_.Menu("f", "a"), "no File menu", session_);
      Require(session_.AnswerFileDialog(session_.Home() / "saved.qvw").has_value(), "no save",
              session_);
    }
    return Clock::now();
  }

  // The work to its end: the time until its command is done.
  void Full() {
    const std::map<std::string, int> commands{{"autolayout", qv::cmd::AutoLayout},
                                              {"compress", qv::cmd::Compress},
                                              {"delete", qv::cmd::Clear},
                                              {"merge", qv::cmd::Merge},
                                              {"saveas", qv::cmd::FileSaveAs}};
    const auto command = commands.find(bench_.name);
    if (command == commands.end()) return;
    const auto started = StartWork("debug");
    WaitForCommand(command->second, logAtWork_);
    fmt::print("{} of {} notes: {:.1f} s to its end\n", bench_.name, bench_.notes,
               Seconds(Clock::now() - started));
    std::error_code error;
    if (const auto size = fs::file_size(session_.Home() / "saved.qvw", error); !error)
      fmt::print("  the score file saved holds {:.1f} MB\n", static_cast<double>(size) / 1e6);
    session_.Step("end");
    ::kill(session_.Pid(), SIGKILL);
    (void)session_.WaitForExit(kLimit);
  }

  void Signalled(std::string_view logLevel) {
    const auto started = StartWork(logLevel);
    std::this_thread::sleep_until(started + std::chrono::duration<double>(bench_.after));
    const std::size_t mark = session_.LogMark();
    const auto sent = Clock::now();
    ::kill(session_.Pid(), bench_.signal);
    while (session_.Running() && Clock::now() - sent < kLimit) std::this_thread::sleep_for(1ms);
    const double toExit = Seconds(Clock::now() - sent);
    const auto code = session_.WaitForExit(0s);
    const std::string whole = session_.Log();
    // A log that passed its size limit has started again.
    const std::string log = whole.substr(std::min(mark, whole.size()));
    if (keptLog_)
      fs::copy_file(session_.LogPath(), *keptLog_, fs::copy_options::overwrite_existing);
    const std::map<std::string, std::string> outcomes{
        {"kept", "the edited song was kept in"},
        {"not kept", "could not be kept"},
        {"nothing to keep", "no edited song to keep"},
    };
    std::string outcome = "no ending logged";
    for (const auto& [name, text] : outcomes) {
      if (log.find(text) != std::string::npos) outcome = name;
    }
    const bool stopped = log.find("stopped by signal") != std::string::npos;
    fmt::print(
        "{} of {} notes, signal {} after {:.1f} s: exit {} {:.2f} s after the signal; {}{}\n",
        bench_.name, bench_.notes, bench_.signal, bench_.after, code ? *code : -1, toExit, outcome,
        stopped ? " (the work stopped)" : "");
  }

 private:
  // The command's end logged from the mark on.
  void WaitForCommand(int id, std::size_t mark) {
    const std::regex done(loglines::LogLinePattern(loglines::kCommandDone, {std::to_string(id)}));
    Require(session_.WaitForLog(done, kLimit, mark).has_value(), "the command did not end",
            session_);
  }

  Case bench_;
  ProgramSession session_{"signal_bench"};
  fs::path quavers_;
  std::size_t logAtWork_ = 0;
  std::optional<fs::path> keptLog_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times the end of the real program on a termination signal during work"};
  Case bench{"autolayout", 32000};
  std::string signal = "TERM";
  bool full = false;
  std::optional<fs::path> program;
  app.add_option("--case", bench.name, "autolayout, compress, delete, merge, saveas or idle")
      ->check(CLI::IsMember({"autolayout", "compress", "delete", "merge", "saveas", "idle"}));
  app.add_option("--notes", bench.notes, "quavers in the song")->check(CLI::PositiveNumber);
  app.add_option("--signal", signal, "TERM, INT or HUP")
      ->check(CLI::IsMember({"TERM", "INT", "HUP"}));
  app.add_option("--after", bench.after, "seconds of work before the signal");
  app.add_flag("--full", full, "first run the work to its end, timed");
  std::string logLevel = "error";
  app.add_option("--log-level", logLevel, "the signalled run's log level (default: error)");
  std::optional<fs::path> keptLog;
  app.add_option("--keep-log", keptLog, "copy the signalled run's log here");
  app.add_option("--program", program, "the program to time (default: this build's)")
      ->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  bench.signal = signal == "INT" ? SIGINT : signal == "HUP" ? SIGHUP : SIGTERM;
  try {
    if (full) SignalRun(bench, program).Full();
    SignalRun(bench, program, keptLog).Signalled(logLevel);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
