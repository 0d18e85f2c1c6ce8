// Playback: writing the block of a song of 10^4 and 10^5 notes (items are notes, so time per
// item is the cost per note), and the scheduling accuracy of the play timer: a 2,000-note
// block played through the real timer to a device that stamps each message with the steady
// clock, lateness against the block's time reported as median, p99 and max in milliseconds.
// A song of 60 s (71 crotchets a minute, then 50) played through the real timer with and
// without all cores but one kept busy by spinning processes: where its last message went out
// against where the tempo map puts it, as drift in milliseconds and per cent.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/imidisystem.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/playback/playblock.h"
#include "qvcore/playback/player.h"
#include "qvcore/playback/playerbundle.h"
#include "qvcore/playback/playtimer.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/playback/windowsmidieventplayer.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "support/fakecontext.h"
#include "support/recordingnotifier.h"
#include "support/writtensong.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
  Setup() {
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.notifier = &notifier;
    context.undoManager = &undo;
    context.config = config;
    undo.Enable(false);
    song = qv::MakeSong(&context, &notifier, &undo, *config, 240);
    context.song = song;
  }

  std::shared_ptr<qv::Track> AddTrack(int channel) {
    auto track = qv::MakeTrack(&context, song, &notifier, &undo, "Track", channel, channel * 8, "",
                               0, 0, 100, {}, 0);
    song->AddToList(track);
    return track;
  }

  std::shared_ptr<qv::Stave> AddStave(int number) {
    auto stave = std::get<0>(qv::MakeStave(&context, song, &notifier, &undo, 0, 2, 2, "Stave",
                                           false, false, 0, number, true, true, false, false));
    song->AddToList(stave);
    return stave;
  }

  std::shared_ptr<qv::Note> AddNote(const std::shared_ptr<qv::Track>& track,
                                    const std::shared_ptr<qv::Stave>& stave, qv::Tick tick,
                                    int pitch, qv::Tick duration, int accidental) {
    qv::NoteFields fields;
    fields.track = track;
    fields.stave = stave;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = duration;
    fields.velocity = 90;
    fields.attributes.accidental = accidental;
    return qv::test::AddNoteOf(context, song, std::move(fields));
  }

  qv::test::RecordingNotifier notifier;
  qv::test::FakeContext context;
  qv::UndoManager undo{&context};
  std::shared_ptr<qv::Config> config = std::make_shared<qv::Config>(&notifier);
  qv::ControlFlags flags{&context, config.get(), &qv::bl::KeySigUtils::KeySigIndexFromName};
  std::shared_ptr<qv::Song> song;
};

// Four tracks on four staves playing chords of quavers, one note in eight tied to the next,
// one in sixteen with a written sharp, and three tempo changes.
void FillSong(Setup& setup, std::int64_t notes) {
  std::vector<std::shared_ptr<qv::Track>> tracks;
  std::vector<std::shared_ptr<qv::Stave>> staves;
  for (int i = 0; i < 4; ++i) {
    tracks.push_back(setup.AddTrack(i));
    staves.push_back(setup.AddStave(i));
  }
  std::vector<std::shared_ptr<qv::Note>> previous(4);
  for (std::int64_t i = 0; i < notes; ++i) {
    const auto voice = static_cast<std::size_t>(i % 4);
    const auto tick = static_cast<qv::Tick>(i / 4 * 120);
    const int pitch = 28 + static_cast<int>(voice) * 3 + static_cast<int>(i / 4 % 5);
    auto note = setup.AddNote(tracks[voice], staves[voice], tick, pitch, 120, i % 16 == 0 ? 3 : 1);
    if (i % 32 == 4 && previous[voice] && previous[voice]->GetPitch() == pitch) {
      qv::ConnectorAttacher(*previous[voice]).AddTie(note, [](int) { return true; });
    }
    previous[voice] = note;
  }
  const qv::Tick end = static_cast<qv::Tick>(notes / 4 * 120);
  for (const int quarter : {1, 2, 3}) {
    setup.song->AddToList(std::make_shared<qv::Tempo>(&setup.context, setup.song, &setup.notifier,
                                                      &setup.undo, end / 4 * quarter,
                                                      100 + quarter * 10));
  }
}

void BM_WriteBlock(benchmark::State& state) {
  Setup setup;
  FillSong(setup, state.range(0));
  auto player = std::make_shared<qv::Player>(std::make_shared<qv::WindowsMidiEventPlayer>(nullptr));
  for (auto _ : state) {
    player->Start(&setup.context,
                  std::make_shared<qv::TrackListEventGrabber>(&setup.song->GetNoteList()), nullptr,
                  nullptr, 20, 0, 0, nullptr, true, false, nullptr);
    benchmark::DoNotOptimize(player->GetBlock()->events.size());
    state.PauseTiming();
    player->Stop();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteBlock)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Stamps every message with the steady clock.
class StampingOutput final : public qv::midi::IMidiOutput {
 public:
  explicit StampingOutput(std::vector<Clock::time_point>* stamps) : stamps_(stamps) {}
  qv::midi::MidiResult SendShort(std::uint32_t /*message*/) override {
    stamps_->push_back(Clock::now());
    return qv::midi::MidiResult::NoError;
  }
  qv::midi::MidiResult SendLong(std::span<const std::uint8_t> /*message*/) override {
    stamps_->push_back(Clock::now());
    return qv::midi::MidiResult::NoError;
  }
  qv::midi::MidiResult Reset() override { return qv::midi::MidiResult::NoError; }

 private:
  std::vector<Clock::time_point>* stamps_;  // written on the timer thread only
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::ranges::sort(values);
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

// A player started on the song's note list at the interval with its whole block written, its
// output stamping each message as it is sent.
struct StampedPlayer {
  StampedPlayer(Setup& setup, std::uint32_t intervalMs, std::size_t messages) {
    stamps.reserve(messages);
    auto output = std::make_shared<qv::play::SharedMidiOutHandle>(
        0, std::make_unique<StampingOutput>(&stamps));
    player->Start(&setup.context,
                  std::make_shared<qv::TrackListEventGrabber>(&setup.song->GetNoteList()), output,
                  output, intervalMs, 0, 0, nullptr, true, false, nullptr);
    // The whole block is written before the timer starts, so the player can finish.
    while (player->WriteNextPart()) {
    }
  }
  StampedPlayer(const StampedPlayer&) = delete;
  StampedPlayer& operator=(const StampedPlayer&) = delete;

  // Plays the block through a real timer at the interval to its end; returns when it started.
  Clock::time_point PlayToTheEnd(std::uint32_t intervalMs) {
    auto timer = std::make_shared<qv::PlayTimer>(0, false, 0, intervalMs, 0);
    qv::PlayerBundle bundle({timer, player, sink});
    const auto start = Clock::now();
    timer->Start(&bundle);
    while (!player->IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds{20});
    timer->Stop();
    player->Stop();
    return start;
  }

  std::vector<Clock::time_point> stamps;
  std::shared_ptr<qv::WindowsMidiEventPlayer> sink =
      std::make_shared<qv::WindowsMidiEventPlayer>(nullptr);
  std::shared_ptr<qv::Player> player = std::make_shared<qv::Player>(sink);
};

// When each message of the player's block is due, in ms from the start.
std::vector<std::int32_t> DueTimes(qv::Player& player) {
  std::vector<std::int32_t> due;
  for (const auto& event : player.GetBlock()->events) due.push_back(event.timeMs);
  return due;
}

void BM_SchedulingLateness(benchmark::State& state) {
  const auto intervalMs = static_cast<std::uint32_t>(state.range(0));
  Setup setup;
  const auto track = setup.AddTrack(0);
  const auto stave = setup.AddStave(0);
  // 2,000 notes 3 ticks (6.25 ms) apart, each 2 ticks long.
  for (int i = 0; i < 2000; ++i) setup.AddNote(track, stave, i * 3, 30 + i % 12, 2, 1);
  std::vector<double> lateness;
  for (auto _ : state) {
    StampedPlayer stamped(setup, intervalMs, 8000);
    const auto& stamps = stamped.stamps;
    const std::vector<std::int32_t> due = DueTimes(*stamped.player);
    const auto start = stamped.PlayToTheEnd(intervalMs);
    for (std::size_t i = 0; i < std::min(due.size(), stamps.size()); ++i) {
      const auto planned = start + std::chrono::milliseconds{due[i]};
      lateness.push_back(std::chrono::duration<double, std::milli>(stamps[i] - planned).count());
    }
  }
  state.counters["late_median_ms"] = Percentile(lateness, 0.5);
  state.counters["late_p99_ms"] = Percentile(lateness, 0.99);
  state.counters["late_max_ms"] = Percentile(lateness, 1.0);
  state.counters["events"] = static_cast<double>(lateness.size());
}
BENCHMARK(BM_SchedulingLateness)
    ->Arg(20)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Processes that keep all cores but one busy until they are ended, by their ids.
class BusyCores {
 public:
  BusyCores() {
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 2U);
    for (unsigned i = 0; i + 1 < cores; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) Spin();
      if (pid > 0) spinners_.push_back(pid);
    }
  }
  ~BusyCores() {
    for (const pid_t pid : spinners_) ::kill(pid, SIGKILL);
    for (const pid_t pid : spinners_) ::waitpid(pid, nullptr, 0);
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;
  [[nodiscard]] std::size_t Count() const { return spinners_.size(); }

 private:
  [[noreturn]] static void Spin() {
    volatile std::uint64_t turns = 0;
    for (;;) turns = turns + 1;
  }
  std::vector<pid_t> spinners_;
};

// Chords of four quavers: 36 crotchets at 71 a minute, then 25 at 50, about 60 s in all.
void FillMinuteSong(Setup& setup) {
  constexpr qv::Tick kCrotchet = 240;
  constexpr qv::Tick kSlowerFrom = 36 * kCrotchet;
  constexpr qv::Tick kEnd = kSlowerFrom + 25 * kCrotchet;
  std::vector<std::shared_ptr<qv::Track>> tracks;
  std::vector<std::shared_ptr<qv::Stave>> staves;
  for (int i = 0; i < 4; ++i) {
    tracks.push_back(setup.AddTrack(i));
    staves.push_back(setup.AddStave(i));
  }
  for (qv::Tick tick = 0; tick < kEnd; tick += kCrotchet / 2) {
    for (std::size_t voice = 0; voice < 4; ++voice) {
      const int pitch = 28 + static_cast<int>(voice) * 4 + static_cast<int>(tick / 120 % 5);
      setup.AddNote(tracks[voice], staves[voice], tick, pitch, kCrotchet / 2, 1);
    }
  }
  for (const auto& [tick, tempo] : {std::pair{qv::Tick{0}, 71}, std::pair{kSlowerFrom, 50}}) {
    setup.song->AddToList(std::make_shared<qv::Tempo>(&setup.context, setup.song, &setup.notifier,
                                                      &setup.undo, tick, tempo));
  }
}

void BM_SongTimeUnderLoad(benchmark::State& state) {
  constexpr std::uint32_t kIntervalMs = 20;
  const bool loaded = state.range(0) != 0;
  Setup setup;
  FillMinuteSong(setup);
  double driftMs = 0.0;
  double songMs = 0.0;
  std::size_t busy = 0;
  for (auto _ : state) {
    StampedPlayer stamped(setup, kIntervalMs, 4096);
    const auto& stamps = stamped.stamps;
    const std::vector<std::int32_t> due = DueTimes(*stamped.player);
    {
      const auto load = loaded ? std::make_unique<BusyCores>() : nullptr;
      busy = load ? load->Count() : 0;
      stamped.PlayToTheEnd(kIntervalMs);
    }
    if (stamps.size() < due.size() || due.empty()) {
      state.SkipWithError("not every message was sent");
      return;
    }
    // From the first message to the last, against the same span of the tempo map.
    songMs = due.back() - due.front();
    const std::chrono::duration<double, std::milli> played = stamps[due.size() - 1] - stamps[0];
    driftMs = played.count() - songMs;
  }
  state.counters["song_ms"] = songMs;
  state.counters["drift_ms"] = driftMs;
  state.counters["drift_percent"] = songMs > 0 ? 100.0 * driftMs / songMs : 0.0;
  state.counters["busy_processes"] = static_cast<double>(busy);
}
BENCHMARK(BM_SongTimeUnderLoad)
    ->ArgName("loaded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
