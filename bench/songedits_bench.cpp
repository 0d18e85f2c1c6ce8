// Whole-song edits over songs of 10^3, 10^4 and 10^5 notes: quantise and transpose of the
// selected notes, deleting one bar near the start, which moves every later note back, and the
// selection's bookkeeping (marking staves and tracks, deleting the selection), which must stay
// linear in the selection's size.
// One note moved a step in a song of 10^3 to 3.2 x 10^5 notes, as a user's edit: the operation
// opens, the note moves, and what the touched bars sound is kept when it closes; then Undo and
// Redo of that edit, each timed apart. Auto Layout and Compress/Expand of the whole song as the
// program runs them: one operation, kept when it closes.
// Each of these runs on two songs: the plain one, quavers on one stave in C major, and the
// chromatic one, a MIDI file of quavers running up and down two octaves on four tracks
// (QuaverFile) as imported, whose notes show accidentals; Merge puts the chromatic file at the
// end of the chromatic song.
// Every benchmark reports the number of notes as items, so items per second shows the cost
// per note.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "benchsong.h"
#include "qvcore/edits/regionedits.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/songmerge.h"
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

// The song an edit runs on.
enum class Kind { Plain, Chromatic };

// The plain song: quavers four to a beat on one track and stave. The chromatic song: the
// quavers of a MIDI file on four tracks (QuaverFile), as imported. The edits of the selection
// get every note selected.
struct SongOfNotes : BenchSong {
  SongOfNotes(std::int64_t count, bool selectAll, Kind kind = Kind::Plain) : BenchSong(240) {
    if (kind == Kind::Chromatic) {
      UseQuavers(count);
    } else {
      AddPlainNotes(count);
    }
    if (selectAll) SelectAllNotes();
    stateFactory.GetEditState().markerPosition.tick = kMarkerTick;
    notifier.ClearRecords();
  }

 private:
  void AddPlainNotes(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
      qv::NoteFields fields;
      fields.track = track;
      fields.stave = stave;
      fields.tick = static_cast<qv::Tick>(i / 4 * 120);
      fields.pitch = static_cast<int>(30 + i % 4 * 2);
      fields.duration = 120;
      song->AddToList(qv::MakeNote(&context, song, &notifier, &undoManager, std::move(fields)));
    }
  }

  void SelectAllNotes() {
    qv::SelectedObjects notes;
    notes.reserve(song->GetNoteList().size());
    for (const auto& [key, object] : song->GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<qv::MusicObjectImpl>(object)) {
        notes.push_back(std::move(note));
      }
    }
    song->GetSelectList().Swap(notes);
  }
};

// Ends a user action: what the bars it touched sound is kept, by a song that keeps it (a build
// before the keeper compares with this one).
template <typename S>
void EndUserAction(S& song) {
  if constexpr (requires { song.KeepSounds(); }) song.KeepSounds();
}

template <typename Edit>
void RunEdit(benchmark::State& state, Kind kind, bool selectAll, Edit edit) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<SongOfNotes>(state.range(0), selectAll, kind);
    state.ResumeTiming();
    edit(*setup->song);
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Quantise(benchmark::State& state, Kind kind) {
  RunEdit(state, kind, true, [](qv::Song& song) {
    qv::SelectionEdits::Quantise(song, qv::QuantiseSettings{120, true, 2}, 0);
  });
}

void BM_Transpose(benchmark::State& state, Kind kind) {
  RunEdit(state, kind, true, [](qv::Song& song) {
    qv::Transposer::Transpose(song, {2, 0, true}, false, 0);
  });
}

void BM_DeleteRegion(benchmark::State& state, Kind kind) {
  RunEdit(state, kind, false, [](qv::Song& song) {
    qv::RegionEdits::DeleteRegion(song, kMarkerTick, {1, 0, 0}, nullptr);
  });
}

void BM_MarkStavesAndTracksOfSelected(benchmark::State& state, Kind kind) {
  RunEdit(state, kind, true, [](qv::Song& song) {
    song.MarkStavesOfSelected();
    song.MarkTracksOfSelected();
    song.UnmarkStavesOfUnselected();
    song.UnmarkTracksOfUnselected();
  });
}

void BM_DeleteSelection(benchmark::State& state, Kind kind) {
  RunEdit(state, kind, true, [](qv::Song& song) { song.GetSelectList().ClearObjects(); });
}

// The part of a one-note edit's round that is timed.
enum class Part { Edit, Undo, Redo };

// Each round edits one note in an operation kept as a user action keeps it, undoes the edit and
// redoes it; only the part asked for is timed.
void RunOneNoteRound(benchmark::State& state, Kind kind, Part part) {
  SongOfNotes setup(state.range(0), false, kind);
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
  const auto round = [&](auto&& time) {
    time(Part::Edit, [&] {
      song.StartNewOperation("Edit Note", qv::kUndoableOperation);
      (void)note->SetPitch("4", step++ % 2 == 0 ? "D" : "C", qv::accidental::kFromKey);
      EndUserAction(song);
    });
    time(Part::Undo, [&] { song.Undo(); });
    time(Part::Redo, [&] { song.Redo(); });
    // The program's notifier records nothing: the records of a round go before the next.
    setup.notifier.ClearRecords();
  };
  // The first operation after the song is read does once what no later one does (a large song
  // would run a single, slow iteration): not timed.
  round([](Part, auto&& run) { run(); });
  for (auto _ : state) round(timed);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EditOneNote(benchmark::State& state, Kind kind) {
  RunOneNoteRound(state, kind, Part::Edit);
}
void BM_UndoOneNote(benchmark::State& state, Kind kind) {
  RunOneNoteRound(state, kind, Part::Undo);
}
void BM_RedoOneNote(benchmark::State& state, Kind kind) {
  RunOneNoteRound(state, kind, Part::Redo);
}

// A whole-song command as the program runs it: every note selected, one operation, kept when
// the user action ends.
template <typename Command>
void RunWholeSong(benchmark::State& state, Kind kind, const char* name, Command command) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<SongOfNotes>(state.range(0), true, kind);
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

void BM_AutoLayoutWholeSong(benchmark::State& state, Kind kind) {
  const qv::records::AutoLayoutArgs args;
  RunWholeSong(state, kind, "Auto Layout", [&args](SongOfNotes& s) {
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

void BM_CompressWholeSong(benchmark::State& state, Kind kind) {
  qv::records::CompressArgs args;
  args.beatPercent = 200;
  args.pitchPercent = 150;
  RunWholeSong(state, kind, "Compress", [&args](SongOfNotes& s) {
    qv::MakeCompressor(s.song, &s.notifier, args, true, 0)->Execute();
  });
}

// Quantise and Transpose of the selection as the program runs them.
void BM_QuantiseWholeSong(benchmark::State& state, Kind kind) {
  RunWholeSong(state, kind, "Quantise", [](SongOfNotes& s) {
    qv::SelectionEdits::Quantise(*s.song, qv::QuantiseSettings{120, true, 2}, 0);
  });
}

void BM_TransposeWholeSong(benchmark::State& state, Kind kind) {
  RunWholeSong(state, kind, "Transpose", [](SongOfNotes& s) {
    qv::Transposer::Transpose(*s.song, {2, 0, true}, false, 0);
  });
}

// File > Merge of a song as large as the open one, read before it is timed, at its end.
void BM_MergeWholeSong(benchmark::State& state, Kind kind) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<SongOfNotes>(state.range(0), false, kind);
    setup->undoManager.Enable(true);
    const auto source = setup->ReadQuavers(state.range(0));
    const qv::Tick end = setup->song->GetEndOfSongTick();
    state.ResumeTiming();
    setup->song->StartNewOperation("Merge Song", qv::kUndoableOperation);
    qv::MergeSong(setup->song, source.get(), end, 1, nullptr, &setup->notifier,
                  &setup->undoManager);
    EndUserAction(*setup->song);
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The plain song from 10^3 notes, the chromatic one from 10^4.
template <Kind kKind>
void Sizes(benchmark::internal::Benchmark* bench, std::initializer_list<std::int64_t> plain,
           std::initializer_list<std::int64_t> chromatic) {
  for (const std::int64_t notes : kKind == Kind::Chromatic ? chromatic : plain) bench->Arg(notes);
}

template <Kind kKind>
void EditSizes(benchmark::internal::Benchmark* bench) {
  Sizes<kKind>(bench, {1000, 10000, 100000}, {10000, 100000});
  bench->Unit(benchmark::kMillisecond);
}

template <Kind kKind>
void OneNoteSizes(benchmark::internal::Benchmark* bench) {
  Sizes<kKind>(bench, {1000, 10000, 30000, 100000, 320000}, {10000, 100000, 320000});
  bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

template <Kind kKind>
void WholeSongSizes(benchmark::internal::Benchmark* bench) {
  Sizes<kKind>(bench, {1000, 10000, 100000}, {10000, 100000, 1000000});
  bench->Unit(benchmark::kMillisecond);
}

// Auto Layout of the chromatic song up to 10^5 notes: at 10^6 one run takes minutes.
template <Kind kKind>
void LayoutSizes(benchmark::internal::Benchmark* bench) {
  Sizes<kKind>(bench, {1000, 10000, 100000}, {10000, 100000});
  bench->Unit(benchmark::kMillisecond);
}

// Each benchmark on the plain song and on the chromatic one.
#define SONG_EDIT(function, sizes)                                            \
  BENCHMARK_CAPTURE(function, plain, Kind::Plain)->Apply(sizes<Kind::Plain>); \
  BENCHMARK_CAPTURE(function, chromatic, Kind::Chromatic)->Apply(sizes<Kind::Chromatic>)

SONG_EDIT(BM_Quantise, EditSizes);
SONG_EDIT(BM_Transpose, EditSizes);
SONG_EDIT(BM_DeleteRegion, EditSizes);
SONG_EDIT(BM_MarkStavesAndTracksOfSelected, EditSizes);
SONG_EDIT(BM_DeleteSelection, EditSizes);
SONG_EDIT(BM_EditOneNote, OneNoteSizes);
SONG_EDIT(BM_UndoOneNote, OneNoteSizes);
SONG_EDIT(BM_RedoOneNote, OneNoteSizes);
SONG_EDIT(BM_AutoLayoutWholeSong, LayoutSizes);
SONG_EDIT(BM_CompressWholeSong, WholeSongSizes);
SONG_EDIT(BM_QuantiseWholeSong, WholeSongSizes);
SONG_EDIT(BM_TransposeWholeSong, WholeSongSizes);
BENCHMARK_CAPTURE(BM_MergeWholeSong, chromatic, Kind::Chromatic)
    ->Apply(WholeSongSizes<Kind::Chromatic>);

}  // namespace

BENCHMARK_MAIN();
