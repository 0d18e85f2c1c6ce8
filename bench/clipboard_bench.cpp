// Edit > Copy and Edit > Cut of every note of a song of quavers on four tracks, as the menu
// runs them through the user action guard (the clipboard in memory): the time grows with the
// number of notes selected. Edit > Paste at the song's end (Select All, Copy, Ctrl+End, Paste)
// of a song of quavers on four and on sixteen tracks: every stave's key signature at the start
// is pasted over the one the song's end already reads. The time is the wall clock's;
// command_cpu_ms is the processor time the command took, which a busy machine does not stretch.
//
//   build/bench/clipboard_bench

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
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

using Command = void (qv::ClipboardCommands::*)();

// Runs the command on a song read afresh each time, after `prepare`; only the command is timed.
void RunCommand(benchmark::State& state, const std::vector<std::uint8_t>& bytes, const char* name,
                Command command, const std::function<void(Setup&)>& prepare) {
  Setup setup;
  double cpu = 0;
  for (auto _ : state) {
    setup.ReadSelected(bytes);
    prepare(setup);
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
  state.counters["tracks"] = static_cast<double>(state.range(1));
  state.counters["command_cpu_ms"] =
      benchmark::Counter(cpu * 1000 / static_cast<double>(state.iterations()));
  state.counters["clipboard_bytes"] = static_cast<double>(setup.clipboard.ScoreSize());
  setup.context.song->GetSelectList().Reset();
}

// A song of quavers on state.range(1) tracks, state.range(0) notes in all.
std::vector<std::uint8_t> Quavers(const benchmark::State& state) {
  return qv::test::QuaverFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void RunSelected(benchmark::State& state, const char* name, Command command) {
  RunCommand(state, Quavers(state), name, command, [](Setup&) {});
}

void BM_Copy(benchmark::State& state) {
  RunSelected(state, "Copy", &qv::ClipboardCommands::CMCopy);
}
void BM_Cut(benchmark::State& state) { RunSelected(state, "Cut", &qv::ClipboardCommands::CMCut); }

// Every note copied, the marker at the song's end.
void BM_Paste(benchmark::State& state) {
  RunCommand(state, Quavers(state), "Paste", &qv::ClipboardCommands::CMPaste,
             [&state](Setup& setup) {
               if (!setup.guard.Run("Copy", [&] { setup.commands.CMCopy(); }))
                 state.SkipWithError("the copy failed");
               setup.context.song->GetSelectList().Reset();
               setup.stateFactory.GetEditState().markerPosition.tick =
                   setup.context.song->GetEndOfSongTick();
             });
}

// Copy and Cut run twice, Paste, which reads its song, copies and pastes, once.
template <int kIterations>
void Sizes(benchmark::internal::Benchmark* bench) {
  for (const int tracks : {4, 16})
    for (const int notes : {10000, 32000, 100000, 160000, 320000}) bench->Args({notes, tracks});
  bench->ArgNames({"notes", "tracks"})->UseManualTime()->Iterations(kIterations);
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Copy)->Apply(Sizes<2>);
BENCHMARK(BM_Cut)->Apply(Sizes<2>);
BENCHMARK(BM_Paste)->Apply(Sizes<1>);

}  // namespace

BENCHMARK_MAIN();
