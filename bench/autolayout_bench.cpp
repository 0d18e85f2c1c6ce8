// The whole auto-layout job over recorded passages of 10^3 and 10^4 notes: played off the grid,
// with chords whose notes overlap the next onset, inside one undoable operation; and over the
// chromatic song of four tracks imported from a MIDI file (QuaverFile) of 10^4 and 10^5 notes.
// Items are notes, so items per second shows the cost per note.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "benchsong.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iundo.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/ornament.h"

namespace {

constexpr qv::Tick kCrotchet = 240;

struct RecordedSong : BenchSong {
  RecordedSong(std::int64_t count, bool chromatic) : BenchSong(kCrotchet) {
    if (chromatic) {
      UseQuavers(count);
      SelectAllNotes();
      return;
    }
    song->AddToList(qv::MakeClef(&context, song, &notifier, &undoManager, stave, 0, 0, 100), 2);
    qv::SelectedObjects notes;
    for (std::int64_t i = 0; i < count; ++i) {
      // Two-note chords a quaver apart, each note a little early or late, the lower one held
      // past the next onset; every fourth chord is followed by a quaver of silence.
      const auto chord = i / 2;
      const bool lower = i % 2 == 0;
      qv::NoteFields fields;
      fields.track = track;
      fields.stave = stave;
      fields.tick = static_cast<qv::Tick>(chord * 120 + chord / 4 * 120 + (i * 7) % 11);
      fields.pitch = static_cast<int>(lower ? 30 + chord % 5 : 36 + chord % 3);
      fields.duration = lower ? 200 : 100;
      fields.velocity = 90;
      auto note = qv::MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
      song->AddToList(note);
      notes.push_back(note);
    }
    song->GetSelectList().Swap(notes);
    notifier.ClearRecords();
  }

 private:
  void SelectAllNotes() {
    qv::SelectedObjects notes;
    for (const auto& [key, object] : song->GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<qv::MusicObjectImpl>(object)) {
        notes.push_back(std::move(note));
      }
    }
    song->GetSelectList().Swap(notes);
    notifier.ClearRecords();
  }
};

void BM_AutoLayout(benchmark::State& state, bool chromatic) {
  const qv::records::AutoLayoutArgs args;
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<RecordedSong>(state.range(0), chromatic);
    auto* s = setup.get();
    qv::AutoLayout job(
        s->song, kCrotchet, 4, 4, nullptr, &args, true,
        [s](const std::shared_ptr<qv::Track>& track, const std::shared_ptr<qv::Stave>& stave,
            qv::Tick tick, qv::NotePitch pitch, qv::SymbolIndex code) {
          auto rest = qv::MakeOrnament(&s->context, s->song, &s->notifier, &s->undoManager, track,
                                       stave, tick, pitch.step, code);
          s->song->AddToList(rest);
          return rest;
        },
        [](int) { return true; });
    s->song->StartNewOperation("Auto Layout", qv::kUndoableOperation);
    state.ResumeTiming();
    job.Execute();
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(BM_AutoLayout, recorded, false)
    ->RangeMultiplier(10)
    ->Range(1000, 10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoLayout, chromatic, true)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
