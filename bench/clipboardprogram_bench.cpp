// Edit > Cut of a whole song in the real program, as a user meets it, on a virtual display of
// its own (run under xvfb-run): the program opens a song of quavers made on the spot, Edit >
// Select All, Edit > Cut, then Undo (Ctrl+Z) and Redo (Ctrl+Y). Each command's time is the
// program's own, from its "command chosen" to its "command done" log records (millisecond
// records, debug level); the page updates it queued are not counted. Beside it, the processor
// time of the program's main thread from the command given to its end seen.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/clipboardprogram_bench
//       [--notes 320000] [--runs 3] [--program PATH]

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/loglines.h"
#include "programhome.h"
#include "qvcore/foundation/commandids.h"
#include "support/session/programsession.h"

namespace {

namespace fs = std::filesystem;
using qv::bench::kRecordTime;
using qv::bench::PrepareHome;
using qv::bench::RecordTime;
using qv::bench::WriteQuavers;
using qv::test::ProgramSession;
namespace loglines = qv::loglines;
using SystemClock = std::chrono::system_clock;
using namespace std::chrono_literals;

constexpr auto kLimit = 600s;

void Require(bool done, const std::string& what, ProgramSession& session) {
  if (!done) throw std::runtime_error(what + "\n" + session.Where());
}

struct Figures {
  std::vector<double> values;
  [[nodiscard]] std::string Text() const {
    auto sorted = values;
    std::ranges::sort(sorted);
    return fmt::format("median {:.0f} ms, best {:.0f}, worst {:.0f} ({} runs)",
                       sorted[sorted.size() / 2], sorted.front(), sorted.back(), sorted.size());
  }
};

// The processor time the program's main thread has used so far.
double MainThreadCpuMs(pid_t pid) {
  std::ifstream schedstat(fmt::format("/proc/{}/schedstat", pid));
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds / 1e6;
}

// The minor page faults of the program so far: each the first touch of a page of memory.
double MinorFaults(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The fields after the command name, which ends with the last parenthesis: minflt is the
  // eighth of them.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 0; i < 8; ++i) fields >> field;
  return std::stod(field);
}

struct Timed {
  double logged = 0;  // from the program's log records
  double cpu = 0;     // the main thread's, to the moment its end was seen
  double faults = 0;  // the program's minor page faults meanwhile
};

// Gives the command (an Edit menu item, else keys) and times it.
Timed TimedCommand(ProgramSession& session, const std::function<bool()>& give, int id) {
  const std::size_t mark = session.LogMark();
  const std::string number = std::to_string(id);
  Require(session.WaitUntilIdle(kLimit), "the window does not answer", session);
  const double cpuBefore = MainThreadCpuMs(session.Pid());
  const double faultsBefore = MinorFaults(session.Pid());
  Require(give(), "the command was not given", session);
  const auto chosen =
      session.WaitForLog(std::regex(kRecordTime + R"(.*)" +
                                    loglines::LogLinePattern(loglines::kCommandChosen, {number})),
                         kLimit, mark);
  const auto done =
      session.WaitForLog(std::regex(kRecordTime + R"(.*)" +
                                    loglines::LogLinePattern(loglines::kCommandDone, {number})),
                         kLimit, mark);
  const double cpu = MainThreadCpuMs(session.Pid()) - cpuBefore;
  const double faults = MinorFaults(session.Pid()) - faultsBefore;
  Require(chosen && done, fmt::format("command {} did not end", id), session);
  Require(session.TakesEverythingSent(kLimit), "the window does not answer", session);
  return {
      std::chrono::duration<double, std::milli>(RecordTime(*done) - RecordTime(*chosen)).count(),
      cpu, faults};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times Edit > Cut of a whole song, its Undo and Redo, in the real program"};
  int notes = 320000;
  int runs = 3;
  std::optional<fs::path> program;
  app.add_option("--notes", notes, "quavers in the song")->check(CLI::PositiveNumber);
  app.add_option("--runs", runs, "program starts")->check(CLI::PositiveNumber);
  app.add_option("--program", program, "the program to time (default: this build's)")
      ->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  try {
    std::map<std::string, std::pair<Figures, Figures>> figures;
    for (int run = 0; run < runs; ++run) {
      ProgramSession session("clipboardprogram_bench");
      if (program) session.UseProgram(*program);
      PrepareHome(session.Home());
      const fs::path quavers = WriteQuavers(session.Home() / "quavers.mid", notes);
      session.Start({quavers.string()}, "debug");
      Require(session.WaitForTitle("Quavermint", kLimit) && session.TakesEverythingSent(kLimit),
              "no main window", session);
      Require(session.Menu("e", "a"), "no Select All", session);
      const auto keys = [&session](std::string_view combo) {
        return [&session, combo] {
          session.Keys(combo);
          return true;
        };
      };
      const std::vector<std::tuple<std::string, std::function<bool()>, int>> commands{
          {"Cut", [&session] { return session.Menu("e", "t"); }, qv::cmd::Cut},
          {"Undo", keys("ctrl+z"), qv::cmd::Undo},
          {"Redo", keys("ctrl+y"), qv::cmd::Redo}};
      fmt::print("run {}:", run + 1);
      for (const auto& [name, give, id] : commands) {
        const Timed timed = TimedCommand(session, give, id);
        figures[name].first.values.push_back(timed.logged);
        figures[name].second.values.push_back(timed.cpu);
        fmt::print(" {} {:.0f} ms (cpu {:.0f}, {:.0f} faults)", name, timed.logged, timed.cpu,
                   timed.faults);
      }
      fmt::print("\n");
    }
    fmt::print("{} notes:\n", notes);
    for (const std::string name : {"Cut", "Undo", "Redo"}) {
      fmt::print("  {} {}; main thread cpu {}\n", name, figures[name].first.Text(),
                 figures[name].second.Text());
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
