// How soon an operation stops once a termination signal is requested while it runs:
// Compress/Expand, Clear (the Delete key), Transpose and Quantise of every note of a song of
// 320,000 quavers, the read of a 2.6 MB MIDI file and of the score file of the same song, and
// the merge of that song into another. The signal is requested from a second thread halfway
// through the operation (by the time a whole run takes); the time reported is from the request
// to the stop (manual time), and the counters give the whole operation's time, the undo that
// then takes back a half-done edit, and keeping the song as a recovery copy would (its score
// bytes written to a new file).
//
//   build/bench/operationstop_bench

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/songmerge.h"
#include "qvcore/edits/transposer.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/layout/compressor.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/largedeleteflag.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/records/compressargs.h"
#include "qvcore/services/iqvcontext.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/generatedmidi.h"
#include "support/recordingnotifier.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kCompressedNotes = 320000;
// Quavers at 480 ticks to the crotchet take about 8.5 bytes a note: a file of 2.6 MB.
constexpr int kFileNotes = 305000;

struct Setup {
  Setup() : config(std::make_shared<qv::Config>(nullptr)), undoManager(&context) {
    spdlog::set_level(spdlog::level::off);
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
  }
  std::shared_ptr<qv::ISong> NewSong() {
    return qv::MakeSong(&context, &notifier, &undoManager, *config, context.GetCrotchetDuration());
  }
  std::shared_ptr<qv::ISong> ReadMidi(const std::vector<std::uint8_t>& bytes) {
    qv::MidiFileReader reader(&context, "Quavermint Solo");
    return reader
        .LoadBytes(
            bytes, "large.mid", [this] { return NewSong(); }, 0, nullptr)
        .song;
  }
  std::shared_ptr<qv::ISong> ReadScore(const std::vector<std::uint8_t>& bytes) {
    qv::QV2FileReader reader(&context, "Quavermint Solo");
    return reader
        .LoadBytes(
            bytes, [this] { return NewSong(); }, 0, 0, false, nullptr)
        .song;
  }
  std::vector<std::uint8_t> ScoreBytes(const std::shared_ptr<qv::ISong>& song) {
    qv::QV2FileWriter writer(&context, "Quavermint Solo");
    return writer.SaveBytes(song.get(), 0, qv::io::qvw::kSave, true, nullptr)
        .value_or(std::vector<std::uint8_t>{});
  }

  qv::test::FakeContext context;
  qv::test::RecordingNotifier notifier;
  qv::test::FakeDisplayList displayList;
  std::shared_ptr<qv::Config> config;
  std::shared_ptr<qv::PageSize> pageSize = qv::PageSize::Create();
  qv::UndoManager undoManager;
};

// Runs the operation once; the seconds it took.
double Timed(const std::function<void()>& operation) {
  const auto start = Clock::now();
  operation();
  return Seconds(Clock::now() - start).count();
}

// Runs the operation as the named running operation with a signal requested `after` seconds
// into it; the seconds from the request to the stop, or a negative number when it finished.
double StopLatency(const char* name, double after, const std::function<void()>& operation) {
  std::atomic<Clock::rep> requestedAt{0};
  const auto start = Clock::now();
  std::jthread requester([&](const std::stop_token& stop) {
    const auto at = start + std::chrono::duration_cast<Clock::duration>(Seconds(after));
    while (!stop.stop_requested() && Clock::now() < at) std::this_thread::yield();
    if (stop.stop_requested()) return;
    requestedAt = Clock::now().time_since_epoch().count();
    qv::TerminationCheckpoint::Request(SIGTERM);
  });
  double latency = -1;
  try {
    const qv::RunningOperation running(name);
    operation();
  } catch (const qv::StoppedBySignal&) {
    const auto stoppedAt = Clock::now().time_since_epoch().count();
    latency = Seconds(Clock::duration(stoppedAt - requestedAt.load())).count();
  }
  requester.request_stop();
  requester.join();
  qv::TerminationCheckpoint::ForgetRequest();
  return latency;
}

void Report(benchmark::State& state, double latency, double whole, double undo) {
  if (latency < 0) {
    state.SkipWithError("the operation was not stopped");
    return;
  }
  state.SetIterationTime(latency);
  state.counters["whole_ms"] = whole * 1000;
  state.counters["undo_ms"] = undo * 1000;
}

// Every note of the song selected, as Select All does.
void SelectAllNotes(qv::ISong& song) {
  qv::SelectedObjects notes;
  for (const auto& [key, object] : song.GetNoteList())
    if (auto note = std::dynamic_pointer_cast<qv::MusicObjectImpl>(object)) notes.push_back(note);
  song.GetSelectList().Swap(notes);
}

void BM_StopCompress(benchmark::State& state) {
  Setup setup;
  const auto bytes = qv::test::QuaverFile(static_cast<int>(state.range(0)));
  const auto compress = [&setup](const std::shared_ptr<qv::ISong>& song) {
    song->StartNewOperation("Compress/Expand", 1);
    qv::IQVContext& context = *song->GetContext();
    qv::MakeCompressor(song, context.GetNotifier(), {200, 100, true, true, true}, false,
                       context.GetControlFlags().defaultKeySig)
        ->Execute();
  };
  const auto fresh = [&] {
    auto song = setup.ReadMidi(bytes);
    setup.context.song = song;
    SelectAllNotes(*song);
    return song;
  };
  auto song = fresh();
  const double whole = Timed([&] { compress(song); });
  for (auto _ : state) {
    song = fresh();
    const double latency = StopLatency("Compress/Expand", whole / 2, [&] { compress(song); });
    const double undo = Timed([&] { song->Undo(); });
    Report(state, latency, whole, undo);
  }
  song->GetSelectList().Reset();
}
BENCHMARK(BM_StopCompress)
    ->Arg(kCompressedNotes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// An edit of every note of the song as the named operation, stopped halfway; its undo takes
// the half-done edit back.
void StopSelectionEdit(benchmark::State& state, const char* name,
                       const std::function<void(qv::ISong&)>& edit) {
  Setup setup;
  const auto bytes = qv::test::QuaverFile(static_cast<int>(state.range(0)));
  const auto fresh = [&] {
    auto song = setup.ReadMidi(bytes);
    setup.context.song = song;
    SelectAllNotes(*song);
    return song;
  };
  auto song = fresh();
  const double whole = Timed([&] { edit(*song); });
  for (auto _ : state) {
    song = fresh();
    const double latency = StopLatency(name, whole / 2, [&] { edit(*song); });
    const double undo = Timed([&] { song->Undo(); });
    Report(state, latency, whole, undo);
  }
  song->GetSelectList().Reset();
}

// Clear, as the Delete key runs it on a large selection.
void BM_StopDelete(benchmark::State& state) {
  StopSelectionEdit(state, "Clear", [](qv::ISong& song) {
    song.StartNewOperation("Clear", 1);
    const qv::LargeDeleteFlag::Guard large;
    song.GetSelectList().ClearObjects();
  });
}
BENCHMARK(BM_StopDelete)
    ->Arg(kCompressedNotes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_StopTranspose(benchmark::State& state) {
  StopSelectionEdit(state, "Transpose", [](qv::ISong& song) {
    qv::Transposer::Transpose(song, qv::DeltaKeySig{2, 0, true}, false, 0);
  });
}
BENCHMARK(BM_StopTranspose)
    ->Arg(kCompressedNotes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Every quaver moved to the crotchet grid.
void BM_StopQuantise(benchmark::State& state) {
  StopSelectionEdit(state, "Quantise", [](qv::ISong& song) {
    qv::SelectionEdits::Quantise(song, qv::QuantiseSettings{480, true, 0}, 0);
  });
}
BENCHMARK(BM_StopQuantise)
    ->Arg(kCompressedNotes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_StopMidiRead(benchmark::State& state) {
  Setup setup;
  const auto bytes = qv::test::QuaverFile(static_cast<int>(state.range(0)));
  const double whole = Timed([&] { (void)setup.ReadMidi(bytes); });
  for (auto _ : state)
    Report(state, StopLatency("Open", whole / 2, [&] { (void)setup.ReadMidi(bytes); }), whole, 0);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StopMidiRead)
    ->Arg(kFileNotes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_StopScoreRead(benchmark::State& state) {
  Setup setup;
  const auto bytes = setup.ScoreBytes(setup.ReadMidi(qv::test::QuaverFile(kFileNotes)));
  const double whole = Timed([&] { (void)setup.ReadScore(bytes); });
  for (auto _ : state)
    Report(state, StopLatency("Open", whole / 2, [&] { (void)setup.ReadScore(bytes); }), whole, 0);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StopScoreRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The file's song merged into a song of 1,000 notes; undo takes the half-done merge back.
void BM_StopMerge(benchmark::State& state) {
  Setup setup;
  const auto bytes = qv::test::QuaverFile(kFileNotes);
  const auto small = qv::test::QuaverFile(1000);
  const auto merge = [&setup](const std::shared_ptr<qv::ISong>& target,
                              const std::shared_ptr<qv::ISong>& source) {
    target->StartNewOperation("Merge Song", 1);
    qv::MergeSong(target, source.get(), 0, 1, nullptr, &setup.notifier, &setup.undoManager);
  };
  double whole = 0;
  {
    const auto target = setup.ReadMidi(small);
    const auto source = setup.ReadMidi(bytes);
    whole = Timed([&] { merge(target, source); });
  }
  for (auto _ : state) {
    const auto target = setup.ReadMidi(small);
    setup.context.song = target;
    const auto source = setup.ReadMidi(bytes);
    const double latency = StopLatency("File > Merge", whole / 2, [&] { merge(target, source); });
    const double undo = Timed([&] { target->Undo(); });
    Report(state, latency, whole, undo);
  }
}
BENCHMARK(BM_StopMerge)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// What keeping the song then costs: its score bytes written to a new file, on disk.
void BM_KeepCopy(benchmark::State& state) {
  Setup setup;
  const auto song = setup.ReadMidi(qv::test::QuaverFile(static_cast<int>(state.range(0))));
  const auto folder = std::filesystem::temp_directory_path() / qv::FileUtils::RandomTempName();
  std::filesystem::create_directories(folder);
  for (auto _ : state) {
    const auto copy =
        qv::FileUtils::CreateNewFile(folder, "untitled", ".qvw", setup.ScoreBytes(song));
    if (!copy) state.SkipWithError("the copy was not written");
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_KeepCopy)->Arg(kCompressedNotes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
