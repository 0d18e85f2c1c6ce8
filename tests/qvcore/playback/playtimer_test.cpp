#include "qvcore/playback/playtimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "playbackfixture.h"
#include "qvcore/playback/compositemidieventplayer.h"
#include "qvcore/playback/dispatchingmidieventplayer.h"
#include "qvcore/playback/playblock.h"
#include "qvcore/playback/player.h"
#include "qvcore/playback/playerbundle.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/playback/windowsmidieventplayer.h"
#include "support/logcapture.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

class TickHandlerTest : public PlaybackFixture {
 protected:
  TickHandlerTest() {
    piano = AddTrack("Piano", 0, 0);
    upper = AddStave("Upper", 0);
  }

  void StartPlayer(Tick startTick, bool playing, bool recording, std::uint32_t intervalMs = 20) {
    player->Start(&context, std::make_shared<TrackListEventGrabber>(&song->GetNoteList()), nullptr,
                  nullptr, intervalMs, startTick, 0, nullptr, playing, recording, nullptr);
  }

  // Drives the tick handler with a manual clock for calls first..last; before each call the
  // action for its number runs. Returns the sink's lines, each prefixed by its call number.
  Lines Run(int first, int last, const std::map<int, std::function<void()>>& actions = {}) {
    Lines lines;
    for (int call = first; call <= last; ++call) {
      if (const auto action = actions.find(call); action != actions.end()) action->second();
      PlayTimer::OnTimer(*sink, player, nullptr);
      for (const auto& line : sink->TakeLines()) {
        lines.push_back(std::to_string(call) + ": " + line);
      }
    }
    return lines;
  }

  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<Player> player = std::make_shared<Player>(sink);
  std::shared_ptr<Track> piano;
  std::shared_ptr<Stave> upper;
};

TEST_F(TickHandlerTest, PlaybackSendsDueEventsReportsPositionAndEndsAfterTheBlock) {
  AddNote(piano, upper, {.tick = 240});                 // 0 to 500 ms after the start
  AddNote(piano, upper, {.tick = 480, .duration = 1});  // 500 to 502 ms
  StartPlayer(240, true, false);
  const Lines expected{
      "1: short 0 0000c0", "1: short 0 6407b0", "1: short 0 603c90", "10: position 0 0",
      "20: position 0 0",
      // Due exactly at the elapsed time: sent on that call; 2 ms later waits for the next.
      "25: short 500 003c80", "25: short 500 603c90", "26: short 502 003c80",
      "26: finished 240 0",  // after the 100 ms wait
      "27: finished 11 0", "28: finished 11 0"};
  EXPECT_EQ(Run(1, 28), expected);
  EXPECT_TRUE(player->IsFinished());
  // Calls after the end report it and no longer advance the clock.
  EXPECT_EQ(player->GetElapsed(), 26U * 20U);
}

// A timer that comes late on a busy machine.
class LateTimerTest : public TickHandlerTest {};

// The song follows the timer's clock, not the count of its calls: on a busy machine a call
// that comes late plays the notes it owes at once and the song keeps its time; a note owed
// for too long is left out, and the log says so.
TEST_F(LateTimerTest, ALateCallPlaysWhatItOwesAndTheSongKeepsTheClocksTime) {
  // A note every 100 ms, each 50 ms long, for one second.
  for (Tick tick = 0; tick < 480; tick += 48) AddNote(piano, upper, {.tick = tick, .duration = 24});
  StartPlayer(0, true, false, 20);
  PlayTimer::Clock::time_point now;
  PlayTimer timer(0, false, 0, 20, 0, [&now] { return now; });
  const auto callAt = [&](int ms) {
    now = PlayTimer::Clock::time_point{std::chrono::milliseconds{ms}};
    PlayTimer::OnTimer(*sink, player, &timer);
    return sink->TakeLines();
  };
  LogCapture log;
  // The first call plays one interval.
  EXPECT_EQ(callAt(0), (Lines{"short 0 0000c0", "short 0 6407b0", "short 0 603c90"}));
  EXPECT_EQ(player->GetElapsed(), 20U);
  // The next call comes 330 ms late.
  EXPECT_EQ(callAt(350),
            (Lines{"short 50 003c80", "short 100 603c90", "short 150 003c80", "short 200 603c90",
                   "short 250 003c80", "short 300 603c90", "short 350 003c80"}));
  EXPECT_EQ(player->GetElapsed(), 370U);
  EXPECT_EQ(callAt(380), Lines{"short 400 603c90"});
  EXPECT_FALSE(log.Contains("left out"));
  // 800 ms late: the notes due more than 500 ms before are left out, their ends are sent.
  EXPECT_EQ(callAt(1200), (Lines{"short 450 003c80", "short 550 003c80", "short 650 003c80",
                                 "short 750 003c80", "short 800 603c90", "short 850 003c80",
                                 "short 900 603c90", "short 950 003c80", "finished 0 0"}));
  EXPECT_EQ(player->GetElapsed(), 1220U);
  EXPECT_TRUE(log.Contains("3 notes due more than 500 ms before were left out")) << log.Text();
}

TEST_F(TickHandlerTest, APlayEndTimeEndsPlaybackWithItsCode) {
  AddNote(piano, upper, {.tick = 0, .duration = 4800});
  StartPlayer(0, true, false, 100);
  player->SetEndTime(250);
  const Lines lines = Run(1, 4);
  const Lines expected{"3: finished 13 16384300", "4: finished 13 16384400"};  // 250 << 16 | e
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()), expected);
}

TEST_F(TickHandlerTest, RecordingCountsInEndsRecordingAndNeverEndsAtTheBlockEnd) {
  AddNote(piano, upper, {.tick = 0, .duration = 24});  // 0 to 50 ms
  StartPlayer(0, true, true, 50);
  player->SetRecordStartTime(100);
  player->SetRecordEndTime(300);
  player->SetEndTime(400);
  const Lines expected{
      "1: short 0 0000c0",  "1: short 0 6407b0", "1: short 0 603c90",
      "1: short 50 003c80", "3: count-in",
      "4: count-in",       // until the model has started MIDI input
      "7: finished 12 0",  // past the record end
      "8: finished 12 0",   "9: finished 12 0",
      "9: finished 13 0",                          // and past the play end
      "10: position 0 0",   "10: finished 15 0"};  // recording stopped by the model
  EXPECT_EQ(Run(1, 10,
                {{5, [&] { player->SetMidiInStarted(true); }},
                 {10, [&] { player->SetStopRecording(true); }}}),
            expected);
  EXPECT_FALSE(player->IsFinished());
}

TEST_F(TickHandlerTest, EmptyBlocksAndGonePlayers) {
  ResetSong();
  StartPlayer(480, true, false);
  EXPECT_EQ(Run(1, 1), Lines{"1: finished 480 0"});

  // Recording with an empty block: code 13 follows code 12 at once.
  auto recorder = std::make_shared<Player>(sink);
  recorder->Start(&context, std::make_shared<TrackListEventGrabber>(&song->GetNoteList()), nullptr,
                  nullptr, 100, 0, 0, nullptr, false, true, nullptr);
  recorder->SetMidiInStarted(true);
  recorder->SetRecordEndTime(50);
  PlayTimer::OnTimer(*sink, recorder, nullptr);
  EXPECT_EQ(sink->TakeLines(), (Lines{"finished 12 0", "finished 13 0"}));

  PlayTimer::OnTimer(*sink, nullptr, nullptr);
  PlayerBundle bundle({nullptr, nullptr, sink});
  PlayTimer::Step(bundle);
  EXPECT_EQ(sink->TakeLines(), (Lines{"finished 11 0", "finished 11 0"}));
}

TEST_F(TickHandlerTest, StopAndPauseSendNoteOffs) {
  AddNote(piano, upper, {.tick = 0, .pitch = 35});
  AddNote(piano, upper, {.tick = 480, .pitch = 36});
  StartPlayer(0, true, false);
  Run(1, 1);
  EXPECT_TRUE(player->SendPendingNoteOffs());
  EXPECT_EQ(sink->TakeLines(),
            (Lines{"short 0 003c80 stopping buf 1", "short 0 003e80 stopping buf 1"}));
  // The block and its cursor stay: a resumed timer goes on where it was.
  ASSERT_NE(player->GetBlock(), nullptr);
  EXPECT_EQ(player->GetBlock()->cursor, 3U);

  StartPlayer(0, true, false);  // bound: nothing happens
  EXPECT_EQ(player->GetBlock()->cursor, 3U);
  EXPECT_TRUE(player->Stop());
  EXPECT_EQ(sink->TakeLines(), (Lines{"short 0 003c80", "short 0 003e80"}));
  EXPECT_EQ(player->GetBlock(), nullptr);
  EXPECT_TRUE(player->Stop());
  EXPECT_TRUE(sink->TakeLines().empty());
  EXPECT_EQ(player->MaxUpdateTime(), 1073676289);
  EXPECT_EQ(player->MaxUpdateBeat(), 1073676289);
}

TEST_F(TickHandlerTest, RecordingRestartsAndStepRecordingBindsWithoutABlock) {
  AddNote(piano, upper, {.tick = 0});
  AddNote(piano, upper, {.tick = 480, .pitch = 36});
  StartPlayer(0, true, true, 50);
  player->Init(&context);  // bound: nothing happens
  ASSERT_NE(player->GetBlock(), nullptr);
  EXPECT_TRUE(player->Stop());
  sink->TakeLines();

  // A new pass from tick 480 with the flags, interval, outputs and grabber of the earlier
  // start; that grabber was read to its end, so only the track set-up is left to send.
  player->StartRecording(&context, 480);
  EXPECT_TRUE(player->IsRecording());
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->GetInterval(), 50U);
  EXPECT_EQ(player->GetStartTick(), 480);
  EXPECT_EQ(Run(1, 1), (Lines{"1: count-in", "1: short 0 0000c0", "1: short 0 6407b0"}));
  EXPECT_TRUE(player->Stop());

  player->Init(&context);
  EXPECT_EQ(player->GetBlock(), nullptr);
  EXPECT_TRUE(player->IsRecording());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->Stop());
}

// A transport model in miniature: it owns the bundle, stops the timer and then the player.
class RealTimerTest : public TickHandlerTest {
 protected:
  RealTimerTest() {
    auto output = system.OpenOutput(0);
    playOutput = std::make_shared<play::SharedMidiOutHandle>(0, std::move(*output));
    // Dense music: a note every 10 ticks (about 20 ms) for several seconds.
    for (Tick tick = 0; tick < 2400; tick += 10) {
      AddNote(piano, upper, {.tick = tick, .pitch = 30 + tick / 10 % 20, .duration = 10});
    }
  }

  std::shared_ptr<PlayTimer> StartPlayback(std::shared_ptr<IMidiEventPlayer> reports) {
    auto timer = std::make_shared<PlayTimer>(0, false, 0, 5, 0);
    auto devices = std::make_shared<WindowsMidiEventPlayer>(nullptr);
    auto bundleSink = std::make_shared<CompositeMidiEventPlayer>(devices, std::move(reports));
    player = std::make_shared<Player>(bundleSink);
    player->Start(&context, std::make_shared<TrackListEventGrabber>(&song->GetNoteList()),
                  playOutput, playOutput, 5, 0, 0, nullptr, true, false, nullptr);
    bundle.Set({timer, player, bundleSink});
    EXPECT_TRUE(timer->Start(&bundle));
    return timer;
  }

  void WaitForSends(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{20};
    while (system.SentMessages().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
  }

  // Keys whose last message was a note-on. Stopping also ends notes not yet begun, so a
  // key may end more often than it began.
  [[nodiscard]] int SoundingNotes() const {
    std::map<std::uint32_t, bool> sounding;
    for (const auto message : system.SentShortMessages()) {
      const std::uint32_t kind = message & 0xF0;
      if (kind == 0x90 || kind == 0x80) sounding[(message >> 8) & 0x7F] = kind == 0x90;
    }
    return static_cast<int>(
        std::ranges::count(sounding, true, &std::pair<const std::uint32_t, bool>::second));
  }

  midi::FakeMidiSystem system{{{"Synth", 2}}, {}};
  std::shared_ptr<play::SharedMidiOutHandle> playOutput;
  PlayerBundle bundle;
};

TEST_F(RealTimerTest, StoppedMidPlayFromAnotherThreadLeavesNoNoteSounding) {
  auto timer = StartPlayback(std::make_shared<RecordingSink>());
  WaitForSends(30);
  timer->Stop();  // waits for a running step
  const std::size_t sentAtStop = system.SentMessages().size();
  EXPECT_TRUE(player->Stop());
  bundle.Set({});
  EXPECT_EQ(SoundingNotes(), 0);
  EXPECT_GT(system.SentMessages().size(), sentAtStop);  // the pending note-offs
  EXPECT_LT(system.SentMessages().size(), 2U + 2U * 240U);
}

TEST_F(RealTimerTest, APlayerStoppedWhileTheTimerRunsIsReleasedBetweenSteps) {
  auto timer = StartPlayback(std::make_shared<RecordingSink>());
  WaitForSends(30);
  EXPECT_TRUE(player->Stop());  // serialised with the tick: no step sees a released block
  const std::size_t sentAfterStop = system.SentMessages().size();
  std::this_thread::sleep_for(std::chrono::milliseconds{30});
  timer->Stop();
  bundle.Set({});
  EXPECT_EQ(system.SentMessages().size(), sentAfterStop);
  EXPECT_EQ(SoundingNotes(), 0);
}

// Reports run on the timer thread; at the end of the block the model's handler stops the
// player and the timer there, inside the tick lock, as the lock order allows.
class StoppingSink final : public IMidiEventPlayer {
 public:
  explicit StoppingSink(PlayerBundle& bundle) : bundle_(bundle) {}
  void CountInOver() override {}
  void Finished(std::int32_t /*first*/, std::int32_t /*second*/) override {
    const auto parts = bundle_.Get();
    if (parts.player) parts.player->Stop();
    if (parts.timer) parts.timer->Stop();
    bundle_.Set({});
    finished = true;
  }
  void ShortMessage(std::int32_t, midi::IMidiOutput*, std::uint32_t, const std::string&) override {}
  void LongMessage(std::int32_t, midi::IMidiOutput*, std::span<const std::uint8_t>) override {}
  void Position(std::int32_t, std::int32_t) override {}
  void RaiseEvent4() override {}

  std::atomic<bool> finished = false;

 private:
  PlayerBundle& bundle_;
};

TEST_F(RealTimerTest, TheEndOfTheBlockStopsEverythingOnTheTimerThread) {
  ResetSong();
  piano = AddTrack("Piano", 0, 0);
  AddNote(piano, AddStave("Upper", 0), {.tick = 0, .duration = 24});
  auto stopping = std::make_shared<StoppingSink>(bundle);
  auto timer = StartPlayback(stopping);
  timer.reset();  // the bundle is the timer's last owner: it goes on the timer thread
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{20};
  while (!stopping->finished && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  EXPECT_TRUE(stopping->finished);
  EXPECT_EQ(SoundingNotes(), 0);
  // The step lets go of the player last, on the timer thread; the song goes with it only
  // after that.
  const std::weak_ptr<Player> released = player;
  player.reset();
  while (!released.expired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  EXPECT_TRUE(released.expired());
}

TEST(DispatchingSinkTest, ReportsWaitForTheWindowThreadAndMessagesDoNot) {
  QueueDispatcher dispatcher;
  auto recorded = std::make_shared<RecordingSink>();
  DispatchingMidiEventPlayer sink(recorded, &dispatcher);
  sink.Position(0, 0);
  sink.ShortMessage(5, nullptr, 0x90, {});
  sink.CountInOver();
  sink.Finished(13, 7);
  sink.LongMessage(6, nullptr, std::vector<std::uint8_t>{0xF0, 0xF7});
  sink.RaiseEvent4();
  EXPECT_EQ(recorded->TakeLines(), (Lines{"short 5 000090", "long 6 f0 f7"}));
  EXPECT_EQ(dispatcher.RunPending(), 4U);
  EXPECT_EQ(recorded->TakeLines(), (Lines{"position 0 0", "count-in", "finished 13 7", "event 4"}));
}

}  // namespace
}  // namespace qv::test
