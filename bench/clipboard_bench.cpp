// Edit > Copy and Edit > Cut of every note of a song of quavers on four tracks, as the menu
// runs them through the user action guard (the clipboard in memory): the time grows with the
// number of notes selected. The time is the wall clock's; command_cpu_ms is the processor time
// the command took, which a busy machine does not stretch.
//
//   build/bench/clipboard_bench

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "notifier/notifier.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/metafileexport.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/frame/regioncommands.h"
#include "qvcore/frame/undocommands.h"
#include "qvcore/frame/useractionguard.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/generatedmidi.h"
#include "support/memoryclipboard.h"
#include "support/queuedispatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The processor time of this thread: on a busy machine, what the command itself took.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The clipboard commands over a song read from a MIDI file, every note selected.
struct Setup {
  Setup() : config(std::make_shared<qv::Config>(nullptr)), undoManager(&context) {
    spdlog::set_level(spdlog::level::off);
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
    context.stateFactory = &stateFactory;
  }

  // As a file is opened: no page update per object read.
  void ReadSelected(const std::vector<std::uint8_t>& bytes) {
    if (context.song) context.song->GetSelectList().Reset();
    displayUpdates.SetSuppressed(true);
    qv::MidiFileReader reader(&context, "Quavermint Solo");
    context.song = reader
                       .LoadBytes(
                           bytes, "quavers.mid",
                           [this] {
                             return qv::MakeSong(&context, &notifier, &undoManager, *config,
                                                 context.GetCrotchetDuration());
                           },
                           0, nullptr)
                       .song;
    qv::SelectedObjects notes;
    for (const auto& [key, object] : context.song->GetNoteList())
      if (auto note = std::dynamic_pointer_cast<qv::MusicObjectImpl>(object)) notes.push_back(note);
    context.song->GetSelectList().Swap(notes);
    displayUpdates.SetSuppressed(false);
  }

  qv::test::FakeContext context;
  qv::Notifier notifier;
  qv::test::FakeDisplayList displayList;
  std::shared_ptr<qv::Config> config;
  std::shared_ptr<qv::PageSize> pageSize = qv::PageSize::Create();
  qv::StateFactory stateFactory;
  qv::UndoManager undoManager;
  qv::test::RecordingMessageBox messageBox;
  qv::test::QueueDispatcher dispatcher;
  qv::DisplayUpdates displayUpdates{&context, &notifier, &dispatcher};
  qv::EditCommandServices services{&context, &notifier, &messageBox, &displayUpdates,
                                   nullptr,  {},        nullptr};
  qv::test::MemoryClipboard clipboard;
  qv::MetafileExport picture{services, &clipboard};
  qv::RegionCommands regions{&context};
  qv::UndoCommands undo{services, nullptr};
  qv::UserActionGuard guard{&context, &messageBox, nullptr, &displayUpdates};
  qv::ClipboardCommands commands{services, nullptr,  &clipboard,
                                 &picture, &regions, [this] { undo.CMClear(); }};
};

void RunCommand(benchmark::State& state, const char* name,
                void (qv::ClipboardCommands::*command)()) {
  Setup setup;
  const auto bytes = qv::test::QuaverFile(static_cast<int>(state.range(0)));
  double cpu = 0;
  for (auto _ : state) {
    setup.ReadSelected(bytes);
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    if (!setup.guard.Run(name, [&] { (setup.commands.*command)(); }))
      state.SkipWithError("the command failed");
    cpu += ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(Seconds(Clock::now() - start).count());
    setup.dispatcher.RunPending();
    if (!setup.clipboard.HoldsScore()) state.SkipWithError("nothing reached the clipboard");
  }
  state.counters["notes"] = static_cast<double>(state.range(0));
  state.counters["command_cpu_ms"] =
      benchmark::Counter(cpu * 1000 / static_cast<double>(state.iterations()));
  state.counters["clipboard_bytes"] = static_cast<double>(setup.clipboard.ScoreSize());
  setup.context.song->GetSelectList().Reset();
}

void BM_Copy(benchmark::State& state) { RunCommand(state, "Copy", &qv::ClipboardCommands::CMCopy); }
void BM_Cut(benchmark::State& state) { RunCommand(state, "Cut", &qv::ClipboardCommands::CMCut); }

void Sizes(benchmark::internal::Benchmark* bench) {
  for (const int notes : {10000, 30000, 100000, 320000}) bench->Arg(notes);
  bench->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Copy)->Apply(Sizes);
BENCHMARK(BM_Cut)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
