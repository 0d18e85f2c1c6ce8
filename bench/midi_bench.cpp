// Standard MIDI file import: the largest file of the shared test set, generated files of 10^3
// to 10^6 notes and of 2,000 to 65,535 one-note tracks. Every benchmark reports the notes as
// items, so items per second shows the cost per note, which should stay flat as files grow.
// BM_ImportNoteEnds reads files of 25,000 to 400,000 note-offs, each ending its note or (second
// argument 0) ending none, and reports the events as items.
// BM_ImportMemory reports the heap an imported song holds per note, and the blocks it holds.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/foundation/blockpool.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/heappolicy.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/generatedmidi.h"

namespace {

// Blocks from operator new not yet given back: the replaced operators count them.
std::atomic<std::int64_t> liveBlocks{0};

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

// Every freed block kept for the next import, whatever its size: the heap keeps its freed
// memory and takes no separate mappings, and the pools keep all their empty slabs. A song of
// 10^6 notes would otherwise outgrow what is kept and meet fresh pages where a small one
// reuses warm memory.
void KeepAllFreedMemory() {
  qv::KeepFreedHeapForReuse();
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  qv::BlockPool::KeepSpareSlabs(std::numeric_limits<std::size_t>::max());
}

struct Setup {
  Setup() : config(std::make_shared<qv::Config>(nullptr)), undoManager(&context) {
    spdlog::set_level(spdlog::level::off);
    KeepAllFreedMemory();
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    undoManager.Enable(false);
  }
  // The song and its note count; no song when the import failed.
  std::pair<std::shared_ptr<qv::ISong>, std::size_t> Load(const std::vector<std::uint8_t>& bytes) {
    qv::MidiFileReader reader(&context, "Quavermint Solo");
    const qv::io::ReadResult read = reader.LoadBytes(
        bytes, "bench.mid",
        [&] {
          return std::static_pointer_cast<qv::ISong>(qv::MakeSong(
              &context, &notifier, &undoManager, *config, context.GetCrotchetDuration()));
        },
        0, nullptr);
    if (!read.Succeeded()) return {nullptr, 0};
    return {read.song, read.counts.contains("Note") ? read.counts.at("Note") : 0};
  }
  std::size_t Import(const std::vector<std::uint8_t>& bytes) { return Load(bytes).second; }
  qv::test::FakeContext context;
  qv::Notifier notifier;
  qv::test::FakeDisplayList displayList;
  std::shared_ptr<qv::Config> config;
  qv::UndoManager undoManager;
};

// The page faults of this process so far: a fault is a page met for the first time.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Imports the file once an iteration, its notes counted as the items. One import ahead, not
// timed, leaves its freed memory behind, all of it kept, so every timed import at every size
// reuses memory: the small files, imported many times, would otherwise meet reused memory and
// the largest, imported once, fresh memory. The page faults per note show it: none at any size.
void ImportEachIteration(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  Setup setup;
  std::size_t notes = setup.Import(bytes);
  const long faultsBefore = PageFaults();
  for (auto _ : state) notes = setup.Import(bytes);
  const auto imported = static_cast<double>(state.iterations()) * static_cast<double>(notes);
  state.SetItemsProcessed(static_cast<std::int64_t>(imported));
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["faults_per_note"] =
      imported > 0 ? static_cast<double>(PageFaults() - faultsBefore) / imported : 0;
}

void BM_ImportGenerated(benchmark::State& state) {
  ImportEachIteration(state, qv::test::QuaverFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ImportGenerated)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ImportNoteEnds(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  const auto bytes = qv::test::NoteEndsFile(notes, state.range(1) != 0);
  Setup setup;
  for (auto _ : state) benchmark::DoNotOptimize(setup.Import(bytes));
  state.SetItemsProcessed(state.iterations() * 2 * notes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ImportNoteEnds)
    ->ArgsProduct({{25000, 50000, 100000, 200000, 400000}, {1, 0}})
    ->ArgNames({"note_offs", "ended"})
    ->Unit(benchmark::kMillisecond);

void BM_ImportManyTracks(benchmark::State& state) {
  ImportEachIteration(state, qv::test::ManyTrackFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ImportManyTracks)->Arg(2000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(1);

// All the heap in use (the pooled blocks with it), and its part in separately mapped blocks.
std::pair<std::size_t, std::size_t> HeapInUse() {
  const auto info = mallinfo2();
  return {info.uordblks + info.hblkhd + qv::BlockPool::BytesInUse(), info.hblkhd};
}

// The heap in use while the imported song lives, over its notes: what a note of a file costs.
// Large blocks (the hash tables' bucket arrays) would be mapped apart from the heap but for
// KeepAllFreedMemory: both are counted, and the mapped part is shown on its own too.

void BM_ImportMemory(benchmark::State& state) {
  Setup setup;
  const auto bytes = qv::test::QuaverFile(static_cast<int>(state.range(0)));
  double bytesPerNote = 0;
  double mappedBytesPerNote = 0;
  double blocksPerNote = 0;
  for (auto _ : state) {
    const auto [before, mappedBefore] = HeapInUse();
    const std::int64_t blocksBefore = liveBlocks.load();
    const auto [song, notes] = setup.Load(bytes);
    if (notes == 0) continue;
    const auto perNote = [&](auto to, auto from) {
      return (static_cast<double>(to) - static_cast<double>(from)) / static_cast<double>(notes);
    };
    const auto [after, mappedAfter] = HeapInUse();
    bytesPerNote = perNote(after, before);
    mappedBytesPerNote = perNote(mappedAfter, mappedBefore);
    blocksPerNote = perNote(liveBlocks.load(), blocksBefore);
  }
  state.counters["bytes_per_note"] = bytesPerNote;
  state.counters["mapped_bytes_per_note"] = mappedBytesPerNote;
  state.counters["blocks_per_note"] = blocksPerNote;
}
BENCHMARK(BM_ImportMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportLargestTestFile(benchmark::State& state) {
  const auto path =
      qv::test::TestDataDir() / "midi" / "tonejs-midi" / "bartok" / "concerto_for_orchestra_1.mid";
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.empty()) {
    state.SkipWithError("no MIDI test data");
    return;
  }
  ImportEachIteration(state, bytes);
}
BENCHMARK(BM_ImportLargestTestFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
