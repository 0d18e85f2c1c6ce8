/*
 * Runs a PlayWindowModel against a fake MIDI system and checks what it sends, which devices it
 * holds open and what it announces. Status and transport notifications become text lines in one
 * list that tests drain with TakeLines, while message boxes are collected separately. Work the
 * model posts to its dispatcher waits until a test calls RunPending, so the test thread plays the
 * window thread. A play ends by itself only while that queue is being run; the other tests stop it
 * through the model.
 */
#include "qvcore/playback/playwindowmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "playbackfixture.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/player.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

class PlayWindowModelTest : public PlaybackFixture {
 protected:
  PlayWindowModelTest() {
    // The fake is installed globally and is new for each test, so counts of opened outputs start
    // at zero. The device manager and the state factory are in place before SetContext hands the
    // context to the model.
    play::MidiDeviceManager::InstallGlobal(system);
    context.stateFactory = &states;
    piano = AddTrack("Piano", 0, 0);
    upper = AddStave("Upper", 0);
    statusConnection = notifier.Subscribe(
        [this](PlayerStatus status) { Add("status " + std::to_string(static_cast<int>(status))); });
    eventConnection =
        notifier.Subscribe(EventType::TransportStateChanged, [this](EventType kind, int, int) {
          if (kind == EventType::TransportStateChanged) {
            Add("changed");
          }
        });
    model->SetContext(&context, &notifier);
  }

  ~PlayWindowModelTest() override {
    // The model goes first, while the dispatcher, the connections and the line list still exist.
    // Tasks it left in the queue then run here, not after those members are gone.
    model.reset();
    dispatcher.RunPending();
  }

  void Add(std::string line) {
    // The lock allows a notification from another thread while a test drains the list.
    const std::scoped_lock lock(mutex);
    lines.push_back(std::move(line));
  }
  Lines TakeLines() {
    const std::scoped_lock lock(mutex);
    // Taking empties the list, so an expectation covers only what was announced since the previous
    // take.
    return std::exchange(lines, {});
  }

  // Runs the posted reports until the play ends; false when it does not end in time.
  bool RunUntilStopped() {
    // The limit bounds a play that never ends; a song used with this helper must last well under
    // ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (model->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
      dispatcher.RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !model->IsPlaying();
  }

  std::shared_ptr<midi::FakeMidiSystem> system =
      std::make_shared<midi::FakeMidiSystem>(std::vector<midi::OutputCapabilities>{{"Synth", 2}},
                                             std::vector<midi::InputCapabilities>{{"Keys"}});
  StateFactory states;
  QueueDispatcher dispatcher;
  std::vector<std::string> boxes;
  // Declared after the dispatcher and the boxes, since members are built in declaration order and
  // the model receives both. The mutex and the lines come later, which works because the
  // subscriptions start only in the constructor body.
  std::unique_ptr<PlayWindowModel> model = std::make_unique<PlayWindowModel>(
      [this](std::variant<int, const std::string> text, const std::string& caption, int style) {
        // A numeric text is kept as its number, so a box reads like "448 | Quavermint Solo | 0".
        const auto shown = std::holds_alternative<int>(text) ? std::to_string(std::get<int>(text))
                                                             : std::get<1>(text);
        boxes.push_back(shown + " | " + caption + " | " + std::to_string(style));
      },
      &dispatcher);
  std::shared_ptr<Track> piano;
  std::shared_ptr<Stave> upper;
  std::mutex mutex;
  Lines lines;
  // Being the last members, the connections are cut before the mutex and the lines that their
  // handlers use are destroyed.
  boost::signals2::scoped_connection statusConnection;
  boost::signals2::scoped_connection eventConnection;
};

TEST_F(PlayWindowModelTest, PlayIsRefusedWithTheReasonAndOpensNothing) {
  EXPECT_FALSE(model->PlayAll(-1, -1));  // a song without notes
  AddNote(piano, upper, {});
  system->SetOutputs({});
  EXPECT_FALSE(model->PlayAll(-1, -1));
  // One box per refusal, in order: 448 for the song without notes, 432 once there is a note but no
  // output.
  EXPECT_EQ(boxes, (Lines{"448 | Quavermint Solo | 0", "432 | Quavermint Solo | 16"}));
  EXPECT_FALSE(model->IsPlaying());
  EXPECT_EQ(system->OutputsOpened(0), 0);
  EXPECT_TRUE(TakeLines().empty());
}

TEST_F(PlayWindowModelTest, PlayAllWhilePlayingStopsEverythingAndClosesTheDevices) {
  // At 240 ticks to 500 ms this note lasts 20 seconds, so the play cannot reach its end during the
  // test.
  AddNote(piano, upper, {.duration = 240 * 40});
  ASSERT_TRUE(model->PlayAll(-1, -1));
  EXPECT_TRUE(model->IsPlaying());
  EXPECT_TRUE(model->IsTimerRunning());
  EXPECT_EQ(system->OpenOutputs(0), 1);
  EXPECT_EQ(TakeLines(), (Lines{"status 0", "changed"}));
  // The other play commands refuse while a play runs.
  EXPECT_FALSE(model->PlayTrack(-1, -1));
  EXPECT_FALSE(model->PlayStave(-1, -1));

  // The same command acts as a toggle: it returns true here although it stops the play.
  EXPECT_TRUE(model->PlayAll(-1, -1));
  EXPECT_FALSE(model->IsPlaying());
  EXPECT_FALSE(model->IsTimerRunning());
  EXPECT_FALSE(model->AreEventPlayersReady());
  EXPECT_TRUE(model->IsStopComplete());
  // OpenOutputs counts handles open now, whereas OutputsOpened counts every opening so far.
  EXPECT_EQ(system->OpenOutputs(0), 0);
  const auto stopped = TakeLines();
  ASSERT_FALSE(stopped.empty());
  EXPECT_EQ(stopped.front(), "status 2");
}

TEST_F(PlayWindowModelTest, PauseSendsThePendingNoteOffsAndResumeStartsAFreshTimer) {
  AddNote(piano, upper, {.duration = 240 * 40});
  model->Pause();  // not playing: nothing
  EXPECT_TRUE(TakeLines().empty());
  ASSERT_TRUE(model->PlayAll(-1, -1));
  // Wait for the note-on to go out.
  const auto noteOn = 0x7F3C90U & 0xFFFF;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto sent = [&] { return system->SentShortMessages(); };
  // The mask drops the velocity byte, so any note-on for key 0x3C on channel 0 matches. Pausing
  // before it went out would leave no sounding note to release.
  while (std::ranges::none_of(sent(), [&](std::uint32_t m) { return (m & 0xFFFF) == noteOn; }) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  TakeLines();
  model->Pause();
  EXPECT_TRUE(model->IsPaused());
  EXPECT_FALSE(model->IsTimerRunning());
  const auto afterPause = sent();
  ASSERT_FALSE(afterPause.empty());
  EXPECT_EQ(afterPause.back() & 0xFFFF, 0x3C80U) << "the sounding note is released";
  EXPECT_FALSE(model->PlayFrom(0)) << "no restart while paused";

  // A second Pause resumes; each of the two calls announces one change.
  model->Pause();
  EXPECT_FALSE(model->IsPaused());
  EXPECT_TRUE(model->IsTimerRunning());
  EXPECT_TRUE(model->IsPlaying());
  EXPECT_EQ(TakeLines(), (Lines{"changed", "changed"}));
  model->StopAll();
}

TEST_F(PlayWindowModelTest, TheEndOfAPlayClosesTheDevicesOnTheWindowThread) {
  AddNote(piano, upper, {.duration = 60});
  ASSERT_TRUE(model->PlayAll(-1, -1));
  TakeLines();
  ASSERT_TRUE(RunUntilStopped());
  // Stopping the player and stopping the (absent) input each announce a change.
  EXPECT_EQ(TakeLines(), (Lines{"status 2", "changed", "changed"}));
  EXPECT_EQ(system->OpenOutputs(0), 0);
  EXPECT_FALSE(model->AreEventPlayersReady());
  // A second end report finds everything released.
  notifier.Notify(EventType::Finished, 0, 0);
  EXPECT_EQ(TakeLines(), (Lines{"changed"}));
  // Still one opening in total: the repeated end report did not reopen the device.
  EXPECT_EQ(system->OutputsOpened(0), 1);
}

// A song longer than the part written at Start: the rest is written by tasks posted to the
// window thread, a part each, and the play ends only once every note has been sent.
TEST_F(PlayWindowModelTest, ALongSongIsWrittenByPostedPartsAndPlaysToItsEnd) {
  // A note every 4 ticks, about a millisecond apart: the first part ends after its first
  // thousand notes, and two more parts follow. The song lasts under three seconds.
  constexpr int kNotes = 5 * static_cast<int>(Player::kObjectsPerPart) / 2;
  // At the default tempo 2500 notes, 10000 ticks, would take about 21 seconds and outlast the
  // limit in RunUntilStopped. Here four ticks take about 1 ms.
  AddTempo(0, 960);
  for (int note = 0; note < kNotes; ++note)
    AddNote(piano, upper, {.tick = 4 * note, .duration = 1});
  ASSERT_TRUE(model->PlayAll(-1, -1));
  ASSERT_TRUE(RunUntilStopped());
  const auto sent = system->SentShortMessages();
  const auto noteOns =
      std::ranges::count_if(sent, [](std::uint32_t message) { return (message & 0xF0) == 0x90; });
  // Equality catches both a note lost between parts and one sent twice.
  EXPECT_EQ(noteOns, kNotes);
}

TEST_F(PlayWindowModelTest, RewindMovesToThePlayFromMarkerThenToZero) {
  struct Case {
    Tick playFrom;  // -1: unset
    Tick current;
    std::string published;
    Tick currentAfter;
    Tick playFromAfter;
  };
  // Rewinding from beyond the marker stops at it; from the marker itself it goes to zero and takes
  // the marker along. An unset marker stays at -1.
  const Case cases[] = {
      {480, 960, "480", 480, 480},
      {480, 480, "0", 0, 0},
      {-1, 960, "0", 0, -1},
      {-1, 0, "0", 0, -1},
  };
  for (const auto& c : cases) {
    ResetSong();
    // ResetSong replaces the song, so the model is given the context again for each case.
    model->SetContext(&context, &notifier);
    auto& m = song->GetPlayMarkers();
    if (c.playFrom >= 0) m.SetPlayFromTick(c.playFrom);
    m.SetCurrentTick(c.current);
    // Drops topics published during set-up, so the last one comes from Rewind.
    notifier.topics.clear();
    model->Rewind();
    ASSERT_FALSE(notifier.topics.empty());
    EXPECT_EQ(notifier.topics.back(),
              (std::pair<std::string, std::string>{"Play.Tick", c.published}));
    EXPECT_EQ(m.GetCurrentTick(), c.currentAfter);
    EXPECT_EQ(m.GetPlayFromTick(), c.playFromAfter);
  }
}

TEST_F(PlayWindowModelTest, PlayFromRestartsOnlyARunningPlay) {
  AddNote(piano, upper, {.duration = 240 * 40});
  EXPECT_FALSE(model->PlayFrom(480));
  EXPECT_EQ(song->GetPlayMarkers().GetCurrentTick(), 0);
  ASSERT_TRUE(model->PlayAll(-1, -1));
  EXPECT_TRUE(model->PlayFrom(480));
  EXPECT_TRUE(model->IsPlaying());
  // The current tick moves only when the call is accepted; the refused call above left it at 0.
  EXPECT_EQ(song->GetPlayMarkers().GetCurrentTick(), 480);
  model->StopAll();
  EXPECT_EQ(system->OpenOutputs(0), 0);
}

TEST_F(PlayWindowModelTest, PositionIsPublishedOnlyWhileAPlayHasItsConverter) {
  model->OnPlayPosition(0, 0);
  EXPECT_TRUE(notifier.topics.empty());
  AddNote(piano, upper, {.duration = 240 * 40});
  ASSERT_TRUE(model->PlayAll(-1, -1));
  model->StopAll();
  // Clears what the play itself published, so a position report arriving after the stop is judged
  // alone.
  notifier.topics.clear();
  model->OnPlayPosition(0, 0);
  EXPECT_TRUE(notifier.topics.empty());
}

TEST_F(PlayWindowModelTest, RequestStopAnswersWhetherSomethingRuns) {
  EXPECT_FALSE(model->RequestStop());
  EXPECT_FALSE(model->IsStopRequested());
  AddNote(piano, upper, {.duration = 240 * 40});
  ASSERT_TRUE(model->PlayAll(-1, -1));
  // The request is recorded as a flag; the test still ends the play with StopAll.
  EXPECT_TRUE(model->RequestStop());
  EXPECT_TRUE(model->IsStopRequested());
  model->StopAll();
}

}  // namespace
}  // namespace qv::test
