// Laying a song out into pages: songs of 10^2, 10^3 and 10^4 bars of 4/4 on four staves, a
// crotchet in every bar of every stave, counted into pages by the page table through the
// ruler constructor. Every run reports the bars as items, so items per second shows the cost
// per bar, which must stay flat as the song grows.

#include <benchmark/benchmark.h>

#include <memory>

#include "qvcore/events/endofsong.h"
#include "qvcore/foundation/config.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/timesig.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace {

// Ticks in a 4/4 bar: four crotchets of 240, the crotchet length given to MakeSong below, make
// 960.
constexpr qv::Tick kBar = 960;

// Builds the whole song once, outside the timed loop, and keeps everything it hangs on. The
// members hold each other's addresses, so an object must stay where it was made. Their order
// matters too: context, notifier and constructor stand before the members that take their
// addresses.
struct SongOfBars {
  explicit SongOfBars(std::int64_t bars)
      : config(nullptr),
        undoManager(&context),
        layout(&context, &notifier),
        pages(&context, &notifier, &constructor, [] { return qv::TextMeasureFn{}; }) {
    // The context is filled before the song and its objects are made, since each of them is handed
    // a pointer to it.
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.displaySettings = &display;
    context.layout = &layout;
    context.pageSize = &pageSize;
    context.pageDetails = &pages;
    context.lineGap = 10;
    context.headWidth = 50;
    display.spaceBeforeBarLine = 25;
    display.spaceAfterBarLine = 50;
    // Less the margin of 635 on both sides, 10795 by 13970 leaves 9525 by 12700 for the music.
    pageSize.SetPaperSize({10795, 13970});
    pageSize.SetMargins({635, 635, 635, 635});
    song = qv::MakeSong(&context, &notifier, &undoManager, config, 240);
    context.song = song;
    auto track = qv::MakeTrack(&context, song, &notifier, &undoManager, "Piano", 0, 0, "",
                               qv::kOpaqueBlack, 0x90, 100, qv::ObjectAttributes{}, 0);
    song->AddToList(track);
    song->AddToList(
        std::make_shared<qv::TimeSig>(&context, song, &notifier, &undoManager, 0, 4, 4, false));
    for (int number = 0; number < 4; ++number) {
      auto stave =
          std::make_shared<qv::Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, "Stave",
                                      false, false, 0, number, true, true, false, false);
      song->AddToList(stave);
      song->AddToList(std::make_shared<qv::Clef>(&context, song, &notifier, &undoManager, stave, 0,
                                                 number % 2, 100));
      // Each stave starts again at tick 0, so notes reach the song stave by stave, not in overall
      // tick order. Bar 2 has its note at 2 * 960 = 1920, and 10,000 bars give 40,000 notes.
      for (std::int64_t bar = 0; bar < bars; ++bar) {
        qv::NoteFields fields;
        fields.track = track;
        fields.stave = stave;
        fields.tick = static_cast<qv::Tick>(bar * kBar);
        fields.pitch = 35;
        fields.duration = 240;
        song->AddToList(qv::MakeNote(&context, song, &notifier, &undoManager, std::move(fields)));
      }
    }
    // The first tick after the last bar: 96,000 for 100 bars.
    endTick = static_cast<qv::Tick>(bars * kBar);
    song->AddToList(
        std::make_shared<qv::EndOfSong>(&context, song, &notifier, &undoManager, endTick));
    notifier.ClearRecords();
  }
  // The context is the first member, so it is destroyed last. Its share of the song is dropped
  // here, or the song could outlive the notifier, undo manager and layout it was made with.
  ~SongOfBars() { context.song.reset(); }

  qv::test::FakeContext context;
  qv::test::RecordingNotifier notifier;
  qv::test::FakeDisplayList displayList;
  qv::Config config;
  qv::UndoManager undoManager;
  qv::records::DisplaySettings display;
  qv::PageSize pageSize;
  qv::Layout layout;
  qv::RulerConstructor constructor;
  qv::PageDetails pages;
  std::shared_ptr<qv::Song> song;
  qv::Tick endTick = 0;
};

void BM_CountPages(benchmark::State& state) {
  SongOfBars song(state.range(0));
  int pages = 0;
  for (auto _ : state) {
    // Both the page table and the layout are emptied in every iteration, so that none can answer
    // from the pages counted by the one before.
    song.pages.InvalidateFrom(0);
    song.layout.Clear();
    // One tick back from the end lies inside the last bar (95,999 for 100 bars), so the answer
    // depends on the whole song.
    pages = song.pages.PageForTick(qv::graphics::OutputDeviceType::Display, song.endTick - 1);
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
  // A bar counts as one item, though it holds four notes, one on each stave.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CountPages)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
