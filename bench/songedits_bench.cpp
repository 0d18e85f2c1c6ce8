// Whole-song edits over songs of 10^3, 10^4 and 10^5 notes: quantise and transpose of the
// selected notes, deleting one bar near the start, which moves every later note back, and the
// selection's bookkeeping (marking staves and tracks, deleting the selection), which must stay
// linear in the selection's size.
// One note moved a step in a song of 10^3 to 3.2 x 10^5 notes, as a user's edit: the operation
// opens, the note moves, and what the touched bars sound is kept when it closes; then Undo and
// Redo of that edit, each timed apart. Auto Layout and Compress/Expand of the whole song as the
// program runs them: one operation, kept when it closes.
// Every benchmark reports the number of notes as items, so items per second shows the cost
// per note.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "benchsong.h"
#include "qvcore/edits/regionedits.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/transposer.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/layout/compressor.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/keysigdetails.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/ornament.h"

namespace {

// Where the insertion marker stands: a region edit starts there.
constexpr qv::Tick kMarkerTick = 960;

// A song of quavers four to a beat on one track and stave; the edits of the selection get
// every note selected.
struct SongOfNotes : BenchSong {
  SongOfNotes(std::int64_t count, bool selectAll) : BenchSong(240) {
    qv::SelectedObjects notes;
    notes.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
      qv::NoteFields fields;
      fields.track = track;
      fields.stave = stave;
      fields.tick = static_cast<qv::Tick>(i / 4 * 120);
      fields.pitch = static_cast<int>(30 + i % 4 * 2);
      fields.duration = 120;
      auto note = qv::MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
      song->AddToList(note);
      notes.push_back(note);
    }
    if (selectAll) song->GetSelectList().Swap(notes);
    stateFactory.GetEditState().markerPosition.tick = kMarkerTick;
    notifier.ClearRecords();
  }
};

// Ends a user action: what the bars it touched sound is kept, by a song that keeps it (a build
// before the keeper compares with this one).
template <typename S>
void EndUserAction(S& song) {
  if constexpr (requires { song.KeepSounds(); }) song.KeepSounds();
}

template <typename Edit>
void RunEdit(benchmark::State& state, bool selectAll, Edit edit) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<SongOfNotes>(state.range(0), selectAll);
    state.ResumeTiming();
    edit(*setup->song);
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Quantise(benchmark::State& state) {
  RunEdit(state, true, [](qv::Song& song) {
    qv::SelectionEdits::Quantise(song, qv::QuantiseSettings{120, true, 2}, 0);
  });
}

void BM_Transpose(benchmark::State& state) {
  RunEdit(state, true, [](qv::Song& song) {
    qv::Transposer::Transpose(song, {2, 0, true}, false, 0);
  });
}

void BM_DeleteRegion(benchmark::State& state) {
  RunEdit(state, false, [](qv::Song& song) {
    qv::RegionEdits::DeleteRegion(song, kMarkerTick, {1, 0, 0}, nullptr);
  });
}

void BM_MarkStavesAndTracksOfSelected(benchmark::State& state) {
  RunEdit(state, true, [](qv::Song& song) {
    song.MarkStavesOfSelected();
    song.MarkTracksOfSelected();
    song.UnmarkStavesOfUnselected();
    song.UnmarkTracksOfUnselected();
  });
}

void BM_DeleteSelection(benchmark::State& state) {
  RunEdit(state, true, [](qv::Song& song) { song.GetSelectList().ClearObjects(); });
}

// The part of a one-note edit's round that is timed.
enum class Part { Edit, Undo, Redo };

// Each round edits one note in an operation kept as a user action keeps it, undoes the edit and
// redoes it; only the part asked for is timed.
void RunOneNoteRound(benchmark::State& state, Part part) {
  SongOfNotes setup(state.range(0), false);
  setup.undoManager.Enable(true);
  qv::Song& song = *setup.song;
  const auto note = std::dynamic_pointer_cast<qv::Note>(song.GetNoteList().begin()->second);
  int step = 0;
  const auto timed = [&](Part which, auto&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (which == part) state.SetIterationTime(spent.count());
  };
  for (auto _ : state) {
    timed(Part::Edit, [&] {
      song.StartNewOperation("Edit Note", qv::kUndoableOperation);
      (void)note->SetPitch("4", step++ % 2 == 0 ? "D" : "C", qv::accidental::kFromKey);
      EndUserAction(song);
    });
    timed(Part::Undo, [&] { song.Undo(); });
    timed(Part::Redo, [&] { song.Redo(); });
    // The program's notifier records nothing: the records of a round go before the next.
    setup.notifier.ClearRecords();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EditOneNote(benchmark::State& state) { RunOneNoteRound(state, Part::Edit); }
void BM_UndoOneNote(benchmark::State& state) { RunOneNoteRound(state, Part::Undo); }
void BM_RedoOneNote(benchmark::State& state) { RunOneNoteRound(state, Part::Redo); }

// A whole-song command as the program runs it: every note selected, one operation, kept when
// the user action ends.
template <typename Command>
void RunWholeSong(benchmark::State& state, const char* name, Command command) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<SongOfNotes>(state.range(0), true);
    setup->undoManager.Enable(true);
    state.ResumeTiming();
    setup->song->StartNewOperation(name, qv::kUndoableOperation);
    command(*setup);
    EndUserAction(*setup->song);
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AutoLayoutWholeSong(benchmark::State& state) {
  const qv::records::AutoLayoutArgs args;
  RunWholeSong(state, "Auto Layout", [&args](SongOfNotes& s) {
    qv::AutoLayout job(
        s.song, 240, 4, 4, nullptr, &args, true,
        [&s](const std::shared_ptr<qv::Track>& track, const std::shared_ptr<qv::Stave>& stave,
             qv::Tick tick, qv::NotePitch pitch, qv::SymbolIndex code) {
          auto rest = qv::MakeOrnament(&s.context, s.song, &s.notifier, &s.undoManager, track,
                                       stave, tick, pitch.step, code);
          s.song->AddToList(rest);
          return rest;
        },
        [](int) { return true; });
    job.Execute();
  });
}

void BM_CompressWholeSong(benchmark::State& state) {
  qv::records::CompressArgs args;
  args.beatPercent = 200;
  args.pitchPercent = 150;
  RunWholeSong(state, "Compress", [&args](SongOfNotes& s) {
    qv::MakeCompressor(s.song, &s.notifier, args, true, 0)->Execute();
  });
}

void OneNoteSizes(benchmark::internal::Benchmark* bench) {
  for (const std::int64_t notes : {1000, 10000, 30000, 100000, 320000}) bench->Arg(notes);
  bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void WholeSongSizes(benchmark::internal::Benchmark* bench) {
  for (const std::int64_t notes : {1000, 10000, 100000}) bench->Arg(notes);
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Quantise)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transpose)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRegion)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkStavesAndTracksOfSelected)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelection)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(BM_EditOneNote)->Apply(OneNoteSizes);
BENCHMARK(BM_UndoOneNote)->Apply(OneNoteSizes);
BENCHMARK(BM_RedoOneNote)->Apply(OneNoteSizes);
BENCHMARK(BM_AutoLayoutWholeSong)->Apply(WholeSongSizes);
BENCHMARK(BM_CompressWholeSong)->Apply(WholeSongSizes);

BENCHMARK_MAIN();
