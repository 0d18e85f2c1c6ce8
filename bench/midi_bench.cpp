// Standard MIDI file import: the largest file of the shared test set and generated files of
// 10^3 to 10^5 notes. Every benchmark reports the notes as items, so items per second shows
// the cost per note, which should stay flat as files grow.

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "qvcore/foundation/config.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace {

struct Setup {
  Setup() : config(std::make_shared<qv::Config>(nullptr)), undoManager(&context) {
    spdlog::set_level(spdlog::level::off);
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    undoManager.Enable(false);
  }
  std::size_t Import(const std::vector<std::uint8_t>& bytes) {
    qv::MidiFileReader reader(&context, "Quavermint Solo");
    const auto [song, counts, ok] = reader.LoadBytes(
        bytes, "bench.mid",
        [&] { return std::static_pointer_cast<qv::ISong>(qv::MakeSong(&context, &notifier, &undoManager, *config, 240)); },
        0, nullptr);
    return ok && counts.contains("Note") ? counts.at("Note") : 0;
  }
  qv::test::FakeContext context;
  qv::test::RecordingNotifier notifier;
  qv::test::FakeDisplayList displayList;
  std::shared_ptr<qv::Config> config;
  qv::UndoManager undoManager;
};

// Four tracks of quavers running up and down two octaves, with a few tempo changes.
std::vector<std::uint8_t> GeneratedFile(int notes) {
  constexpr int kTracks = 4;
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  qv::AppendBigEndian16(out, kTracks);
  qv::AppendBigEndian16(out, 480);
  for (int track = 0; track < kTracks; ++track) {
    std::vector<std::uint8_t> events;
    for (int n = 0; n < notes / kTracks; ++n) {
      const auto key = static_cast<std::uint8_t>(48 + track * 5 + (n % 24 < 12 ? n % 24 : 24 - n % 24));
      events.insert(events.end(), {0x00, static_cast<std::uint8_t>(0x90 | track), key, 80});
      qv::AppendVarLen(events, 240);
      events.insert(events.end(), {static_cast<std::uint8_t>(0x80 | track), key, 0});
      if (track == 0 && n % 256 == 255) events.insert(events.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    qv::AppendBigEndian32(out, static_cast<std::uint32_t>(events.size()));
    out.insert(out.end(), events.begin(), events.end());
  }
  return out;
}

void BM_ImportGenerated(benchmark::State& state) {
  Setup setup;
  const auto bytes = GeneratedFile(static_cast<int>(state.range(0)));
  std::size_t notes = 0;
  for (auto _ : state) notes = setup.Import(bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * notes));
  state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_ImportGenerated)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportLargestTestFile(benchmark::State& state) {
  const auto path = std::filesystem::path(QV_SOURCE_DIR) / ".." / "shared" / "testdata" / "midi" / "tonejs-midi" /
                    "bartok" / "concerto_for_orchestra_1.mid";
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.empty()) {
    state.SkipWithError("no MIDI test data");
    return;
  }
  Setup setup;
  std::size_t notes = 0;
  for (auto _ : state) notes = setup.Import(bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * notes));
  state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_ImportLargestTestFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
