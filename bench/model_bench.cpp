// Ordered object lists and undo at 10^3, 10^4 and 10^5 objects. Every benchmark reports the
// number of objects as items, so items per second shows the cost per object.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "qvcore/model/iundo.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakesong.h"
#include "support/recordingnotifier.h"
#include "support/testmusicobject.h"

namespace {

using qv::test::TestMusicObject;

// The context, notifier, undo manager and song that a benchmark works with. Each benchmark makes
// its own before its timed loop, so nothing carries over from one size to the next, but whatever
// an iteration changes stays for the following one unless the loop puts it back.
struct Setup {
  Setup() {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    song = qv::test::FakeSong::Make(&context, &notifier, &undoManager);
    context.song = song;
  }

  // Notes four to a tick, rising pitches, in tick order or shuffled.
  std::vector<std::shared_ptr<TestMusicObject>> Notes(std::int64_t count, bool shuffled) {
    // The notes are only made here; the caller puts them into a list, map or song. The integer
    // division comes first, so four notes in a row share a tick: note 5 gets tick 5 / 4 * 120 =
    // 120 and pitch 30 + 1 * 2 = 32. No two notes share both tick and pitch.
    std::vector<std::shared_ptr<TestMusicObject>> notes;
    notes.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
      notes.push_back(TestMusicObject::Make(
          &context, &notifier, &undoManager,
          {static_cast<qv::Tick>(i / 4 * 120), static_cast<int>(30 + i % 4 * 2),
           qv::ObjectType::Note, nullptr, 1, song}));
    }
    if (shuffled) {
      // The fixed seed gives the same order in every run, so timings can be compared.
      std::shuffle(notes.begin(), notes.end(), std::mt19937(42));
    }
    return notes;
  }

  qv::test::RecordingNotifier notifier;
  qv::test::FakeContext context;
  // Takes the context's address, so it must stay below the context.
  qv::UndoManager undoManager{&context};
  std::shared_ptr<qv::test::FakeSong> song;
};

// Times adding the same ready-made notes to an empty list; making them is not measured. The mode
// is passed on to ListUtils::Add unchanged.
void Build(benchmark::State& state, bool shuffled, int mode) {
  Setup setup;
  setup.undoManager.Enable(false);
  const auto notes = setup.Notes(state.range(0), shuffled);
  for (auto _ : state) {
    qv::OrderedObjectList list;
    for (const auto& note : notes) {
      benchmark::DoNotOptimize(
          qv::bl::ListUtils::Add(list, &setup.notifier, &setup.undoManager, note, mode));
    }
    // Dropping the records and emptying the list would add work per note that is not adding, so
    // both happen with the timer stopped. The next iteration starts with a new list.
    state.PauseTiming();
    setup.notifier.ClearRecords();
    list.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// This and the shuffled build differ only in the order of the notes, so the gap between them is
// the cost of adding at scattered places.
void BM_BuildInTickOrder(benchmark::State& state) { Build(state, false, 0); }
void BM_BuildShuffled(benchmark::State& state) { Build(state, true, 0); }
// Replace mode with nothing to replace: the search must not walk the list.
void BM_BuildShuffledReplaceMode(benchmark::State& state) {
  Build(state, true, qv::kAddReplaceEquivalent);
}

// Reference: the bare multimap with the same objects, no indexes, ids or announcements.
void BM_PlainMultimapShuffled(benchmark::State& state) {
  Setup setup;
  const auto notes = setup.Notes(state.range(0), true);
  for (auto _ : state) {
    std::multimap<qv::OrderKey, std::shared_ptr<qv::IPersistable>> map;
    for (const auto& note : notes) {
      // A multimap keeps entries with equal keys, so every note goes in whatever its key.
      map.emplace(note->GetOrderKey(), note);
    }
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindById(benchmark::State& state) {
  Setup setup;
  const auto notes = setup.Notes(state.range(0), true);
  qv::OrderedObjectList list;
  for (const auto& note : notes) {
    // The list is filled once, untimed, since looking up changes nothing. This form of Add takes
    // no notifier or undo manager.
    qv::bl::ListUtils::Add(list, note, 0);
  }
  for (auto _ : state) {
    for (const auto& note : notes) {
      benchmark::DoNotOptimize(list.FindById(note->GetId()));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Detaching uses the list up, so each iteration fills a new one with the timer stopped. The notes
// leave in their shuffled order, from places all over the list.
void BM_DetachAll(benchmark::State& state) {
  Setup setup;
  setup.undoManager.Enable(false);
  const auto notes = setup.Notes(state.range(0), true);
  for (auto _ : state) {
    state.PauseTiming();
    qv::OrderedObjectList list;
    for (const auto& note : notes) {
      qv::bl::ListUtils::Add(list, note, 0);
    }
    setup.notifier.ClearRecords();
    state.ResumeTiming();
    for (const auto& note : notes) {
      qv::bl::ListUtils::Detach(list, &setup.notifier, &setup.undoManager, note, true);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One operation that deleted every note, undone: each entry re-adds its note to the song.
void BM_UndoDeleteOperation(benchmark::State& state) {
  Setup setup;
  const auto notes = setup.Notes(state.range(0), true);
  for (auto _ : state) {
    state.PauseTiming();
    // Recording is off while the song is filled, so that the operation started below holds the
    // deletions alone.
    setup.undoManager.Enable(false);
    for (const auto& note : notes) {
      setup.song->AddToList(note);
    }
    setup.undoManager.Enable(true);
    setup.song->StartNewOperation("Delete", qv::kUndoableOperation);
    for (const auto& note : notes) {
      setup.song->DetachFromList(note, 1);
    }
    setup.notifier.ClearRecords();
    state.ResumeTiming();
    // The one timed step of the iteration.
    setup.song->Undo();
    state.PauseTiming();
    // The undo has put the notes back, so they are taken out again, unrecorded, to leave the song
    // as the next iteration expects it.
    setup.undoManager.Enable(false);
    for (const auto& note : notes) {
      setup.song->DetachFromList(note, 1);
    }
    setup.undoManager.Enable(true);
    // Without this the history would grow with every iteration and keep its entries in memory.
    setup.song->ClearUndoHistory();
    // The timer has to be running here, because the next iteration begins by pausing it.
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One operation that changed every note, undone: each entry restores a snapshot.
void BM_UndoChangeOperation(benchmark::State& state) {
  Setup setup;
  const auto notes = setup.Notes(state.range(0), true);
  // The notes go in once and unrecorded: undoing a change restores their values but leaves them in
  // the song, so no refill is needed.
  setup.undoManager.Enable(false);
  for (const auto& note : notes) {
    setup.song->AddToList(note);
  }
  setup.undoManager.Enable(true);
  for (auto _ : state) {
    state.PauseTiming();
    setup.song->StartNewOperation("Change", qv::kUndoableOperation);
    for (const auto& note : notes) {
      // Adding one to the present value makes it differ each time, so every note has a real change
      // to undo.
      note->SetValue(note->GetValue() + 1);
    }
    setup.notifier.ClearRecords();
    state.ResumeTiming();
    setup.song->Undo();
    state.PauseTiming();
    setup.song->ClearUndoHistory();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr std::int64_t kSmall = 1'000;
constexpr std::int64_t kLarge = 100'000;

// RangeMultiplier must come before Range, which reads it when called. With 10 the sizes are 1,000,
// 10,000 and 100,000; the library's default of 8 would give 1,000, 4,096, 32,768 and 100,000.
BENCHMARK(BM_BuildInTickOrder)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_BuildShuffled)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_BuildShuffledReplaceMode)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_PlainMultimapShuffled)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_FindById)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_DetachAll)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_UndoDeleteOperation)->RangeMultiplier(10)->Range(kSmall, kLarge);
BENCHMARK(BM_UndoChangeOperation)->RangeMultiplier(10)->Range(kSmall, kLarge);

}  // namespace

BENCHMARK_MAIN();
