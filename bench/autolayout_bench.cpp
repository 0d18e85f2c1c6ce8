// The whole auto-layout job over recorded passages of 10^3 and 10^4 notes: played off the grid,
// with chords whose notes overlap the next onset, inside one undoable operation. Items are
// notes, so items per second shows the cost per note.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/ornament.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace {

constexpr qv::Tick kCrotchet = 240;

struct RecordedSong {
  explicit RecordedSong(std::int64_t count) {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.stateFactory = &stateFactory;
    context.config = std::make_shared<qv::Config>(&notifier);
    context.lineGap = 10;
    song = qv::MakeSong(&context, &notifier, &undoManager, config, kCrotchet);
    context.song = song;
    track = qv::MakeTrack(&context, song, &notifier, &undoManager, "Piano", 0, 0, "",
                          qv::kOpaqueBlack, 0x90, 100, qv::ObjectAttributes{}, 0);
    song->AddToList(track);
    stave = std::make_shared<qv::Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, "Upper",
                                        false, false, 0, 0, true, true, false, false);
    song->AddToList(stave);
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
  ~RecordedSong() { song->GetSelectList().Reset(); }

  qv::test::RecordingNotifier notifier;
  qv::test::FakeContext context;
  qv::test::FakeDisplayList displayList;
  qv::StateFactory stateFactory;
  qv::Config config{nullptr};
  qv::UndoManager undoManager{&context};
  std::shared_ptr<qv::Song> song;
  std::shared_ptr<qv::Track> track;
  std::shared_ptr<qv::Stave> stave;
};

void BM_AutoLayout(benchmark::State& state) {
  const qv::records::AutoLayoutArgs args;
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<RecordedSong>(state.range(0));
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

BENCHMARK(BM_AutoLayout)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
