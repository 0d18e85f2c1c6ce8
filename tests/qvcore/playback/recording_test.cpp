/*
 * Plays MIDI messages into a PlayWindowModel through a fake MIDI system and checks what a take
 * leaves in the song. Input carries a millisecond time stamp, and its recording waits in a
 * QueueDispatcher until RunPending, standing in for the window thread, turns it into song objects.
 * A timed take runs Record, StartMidiIn, the input, RunPending, StopAll and RunPending again; step
 * recording starts with StepRecord alone. The tests share the fixture's song, undo history and
 * context, and Objects prints the result as text. At the tempo used here 500 ms make 240 ticks, so
 * a tick is milliseconds times 0.48.
 */
#include "qvcore/playback/recording.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "platform/midi/shortmessage.h"
#include "playbackfixture.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/playwindowmodel.h"
#include "qvcore/records/recordpatch.h"
#include "qvcore/symbols/keysig.h"
#include "support/fakedisplaylist.h"
#include "support/logcapture.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

// Packs a short message with the status in the lowest byte: Msg(0x90, 60, 100) gives 0x643C90. A
// one-byte message such as a program change leaves the second data byte 0.
std::uint32_t Msg(std::uint8_t status, std::uint8_t first, std::uint8_t second = 0) {
  return status | (first << 8U) | (second << 16U);
}

// Keeps the fakes that the model points to. The member initialisers, the model's included, have
// run before the constructor body installs the MIDI system and hands over the context, so the
// context must be filled before SetContext.
class RecordingTest : public PlaybackFixture {
 protected:
  RecordingTest() {
    play::MidiDeviceManager::InstallGlobal(system);
    context.stateFactory = &states;
    context.displayList = &displayList;
    context.recordPatchMap = &patchMap;
    patchMap.resize(128);
    // Only program 5 is given a patch here, so a note that prints patch 40 can only have got it
    // through this map.
    patchMap[5].patch = 40;
    piano = AddTrack("Piano", 0, 0);
    upper = AddStave("Upper", 0);
    model->SetContext(&context, &notifier);
  }

  ~RecordingTest() override {
    // The model goes first, so that work still queued runs without it but while the song, the
    // context and the other fakes are alive.
    model.reset();
    dispatcher.RunPending();
  }

  // Input at a time in milliseconds since the input started; the window thread then handles it.
  void Play(std::uint32_t message, std::uint32_t timeMs) {
    system->InjectInput(0, message, timeMs);
  }

  // The objects of the note list, one line each, in list order.
  Lines Objects() const {
    // Objects that are neither notes nor events, such as key signatures, give no line, so a size
    // taken from this list counts notes and events only.
    Lines lines;
    for (const auto& [key, object] : song->GetNoteList()) {
      if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
        lines.push_back(fmt::format("note {} +{} pitch {} patch {}", note->GetTick(),
                                    note->GetDuration(), note->GetPitch(), note->GetPatch()));
      } else if (const auto event = std::dynamic_pointer_cast<EventImpl>(object)) {
        lines.push_back(fmt::format("event {:02x} {} {:02x}", event->GetStatus(), event->GetTick(),
                                    fmt::join(event->GetData(), " ")));
      }
    }
    return lines;
  }

  // Devices are addressed by their place in these lists: output 0 is Synth, output 1 is Thru,
  // which the pass-through tests select, and input 0 is Keys, the one Play feeds.
  std::shared_ptr<midi::FakeMidiSystem> system = std::make_shared<midi::FakeMidiSystem>(
      std::vector<midi::OutputCapabilities>{{"Synth", 2}, {"Thru", 1}},
      std::vector<midi::InputCapabilities>{{"Keys"}});
  StateFactory states;
  FakeDisplayList displayList;
  RecordPatchMap patchMap;
  QueueDispatcher dispatcher;
  Lines boxes;
  // The model's message boxes end up in boxes as "text | caption | style". A text given as a
  // number is written in digits, so a test can tell a numbered text from a literal one. The lambda
  // uses boxes and the model takes the dispatcher's address, so both are declared before it.
  std::unique_ptr<PlayWindowModel> model = std::make_unique<PlayWindowModel>(
      [this](std::variant<int, const std::string> text, const std::string& caption, int style) {
        const auto shown = std::holds_alternative<int>(text) ? std::to_string(std::get<int>(text))
                                                             : std::get<1>(text);
        boxes.push_back(shown + " | " + caption + " | " + std::to_string(style));
      },
      &dispatcher);
  std::shared_ptr<Track> piano;
  std::shared_ptr<Stave> upper;
};

TEST_F(RecordingTest, ATakeIntoAnEmptySongAfterACountInBecomesNotesAndEvents) {
  // With the metronome on and a count-in set, Record does not open the take by itself; the test
  // calls StartMidiIn where the timer would at the end of the count-in.
  flags.metronomeMode = 1;
  config->SetInt32("Metronome.CountIn", 1);
  ASSERT_TRUE(model->Record());
  EXPECT_FALSE(model->IsPlaying()) << "an empty song only counts in";
  model->StartMidiIn();  // the count-in is over
  ASSERT_TRUE(model->IsRecording());

  Play(Msg(0x90, 60, 100), 0);
  Play(Msg(0xB0, 64, 127), 250);  // sustain pedal: an event
  Play(Msg(0xB0, 7, 80), 300);    // channel volume: the track's velocity
  Play(Msg(0x80, 60, 0), 500);
  Play(Msg(0xC0, 5), 500);  // program 5 records as patch 40
  Play(Msg(0x90, 62, 90), 500);
  Play(Msg(0xE0, 0, 0x40), 750);
  Play(Msg(0x90, 62, 0), 1000);  // a note-on with velocity 0 ends the note
  Play(Msg(0xD0, 33), 1000);
  EXPECT_TRUE(Objects().empty()) << "nothing is added off the window thread";
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();

  // Times turn into ticks at 0.48 a millisecond: the pedal at 250 ms lands on 120, the bend at 750
  // ms on 360. The first note began before the program change and keeps patch 65535, the second
  // began after it and has 40. Neither the program change nor the channel volume leaves an event
  // of its own. Pitches count scale steps, so key 60 is 35 and key 62 is 36.
  EXPECT_EQ(Objects(),
            (Lines{"note 0 +240 pitch 35 patch 65535", "event b0 120 40 7f",
                   "note 240 +240 pitch 36 patch 40", "event e0 360 00 40", "event d0 480 21"}));
  EXPECT_EQ(piano->GetVelocity(), 80);
  EXPECT_FALSE(model->IsRecording());
  EXPECT_FALSE(model->HasMidiIn());
  EXPECT_EQ(system->OpenInputs(0), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(displayList.NeedsRebuild());
}

TEST_F(RecordingTest, ACountInReportLeftWhenTheTakeEndedStartsNoOtherTake) {
  // A note of 9600 ticks lasts 20 seconds, far longer than the take, so the song is not over
  // before StopAll.
  AddNote(piano, upper, {.tick = 0, .duration = 240 * 40});
  ASSERT_TRUE(model->Record());
  model->StartMidiIn();
  Play(Msg(0x90, 64, 100), 0);
  Play(Msg(0x80, 64, 0), 500);
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  // StopAll cannot take back a call that is already on its way, so StartMidiIn has to notice that
  // no take is waiting and leave the input closed.
  model->StartMidiIn();  // posted by the timer before the stop, served after it
  EXPECT_FALSE(model->IsRecording());
  EXPECT_FALSE(model->HasMidiIn());
  EXPECT_EQ(system->OpenInputs(0), 0);
  EXPECT_EQ(Objects().size(), 2U) << "the take's note is kept";
}

TEST_F(RecordingTest, TheTakeIsOneUndoableStepAndKeepsTheEarlierHistory) {
  AddNote(piano, upper, {.tick = 0, .duration = 240 * 40});
  ASSERT_TRUE(model->Record());  // over the song
  EXPECT_TRUE(model->IsPlaying());
  model->StartMidiIn();
  Play(Msg(0x90, 64, 100), 0);
  Play(Msg(0x80, 64, 0), 500);
  Play(Msg(0x90, 67, 100), 500);
  Play(Msg(0x80, 67, 0), 1000);
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  ASSERT_EQ(Objects().size(), 3U);
  EXPECT_TRUE(undo.IsModified());
  song->Undo();
  // The two recorded notes vanish together, while the note added before the take stays. An undo
  // step per note would leave two lines here, and a cleared history would have nothing to undo.
  EXPECT_EQ(Objects(), (Lines{"note 0 +9600 pitch 35 patch 65535"}))
      << "one step takes the whole take";
  song->Redo();
  EXPECT_EQ(Objects().size(), 3U);
}

TEST_F(RecordingTest, APlayedKeyIsWrittenInItsStavesKeyAndSoundsWhatWasPlayed) {
  constexpr std::int32_t kFMajor = 7;
  constexpr int kF4 = 38;
  constexpr int kB4 = 41;
  song->AddToList(std::make_shared<KeySig>(&context, song, &notifier, &undo, upper, 0,
                                           KeySigDetails{kFMajor, 0}, 0),
                  2);
  // An F sharp written before the take, in the bar the recording starts in. It forces the F
  // natural recorded later in that bar to carry an accidental.
  AddNote(piano, upper, {.tick = 0, .pitch = kF4, .accidental = accidental::kSharp});
  ASSERT_TRUE(model->Record());
  model->StartMidiIn();
  Play(Msg(0x90, 71, 100), 500);  // B natural, which the key makes B flat
  Play(Msg(0x80, 71, 0), 1000);
  Play(Msg(0x90, 65, 100), 1000);  // F natural, after the bar's F sharp
  Play(Msg(0x80, 65, 0), 1500);
  Play(Msg(0x90, 70, 100), 1500);  // B flat: the key's B, after the bar's B natural
  Play(Msg(0x80, 70, 0), 2000);
  Play(Msg(0x90, 70, 100), 2000);  // B flat in the next bar: the key's own B
  Play(Msg(0x80, 70, 0), 2500);
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  // Works out the MIDI key each note sounds from its step, its accidental, the key signature and
  // the notes before it. Comparing that with the key played catches a spelling that looks
  // plausible but sounds wrong.
  const SoundingKeys::Keys keys = SoundingKeys::Of(*song).Measure();
  Lines written;
  for (const auto& [key, object] : song->GetNoteList()) {
    if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
      written.push_back(fmt::format("{} step {} accidental {} shown {} plays {}", note->GetTick(),
                                    note->GetPitch(), note->GetAccidental(),
                                    note->GetShowAccidental(), keys.at(note->GetId())));
    }
  }
  const auto line = [](Tick tick, int step, std::int32_t accidental, int key) {
    return fmt::format("{} step {} accidental {} shown true plays {}", tick, step, accidental, key);
  };
  // At 240 ticks a quarter the bar ends at 960. Key 70 is therefore written twice in different
  // ways: at 720 it needs a flat because of the B natural at 240, while at 960 the bar line has
  // cleared that and the key signature alone gives B flat.
  EXPECT_EQ(written,
            (Lines{line(0, kF4, accidental::kSharp, 66), line(240, kB4, accidental::kNatural, 71),
                   line(480, kF4, accidental::kNatural, 65), line(720, kB4, accidental::kFlat, 70),
                   line(960, kB4, accidental::kFromKey, 70)}));
}

TEST_F(RecordingTest, ANoteStillHeldAtTheStopEndsThere) {
  model->Record();
  model->StartMidiIn();
  Play(Msg(0x90, 60, 100), 0);
  // No note-off ever comes for key 60. The stop falls at 1000 ms, tick 480, so the note gets 480
  // ticks, however long the test itself takes to run.
  Play(Msg(0xE0, 0, 0x40), 1000);  // the last message sets the stop time
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  EXPECT_EQ(Objects(), (Lines{"note 0 +480 pitch 35 patch 65535", "event e0 480 00 40"}));
}

TEST_F(RecordingTest, SpeedRecordingBuildsTheNotesWhenTheTakeEnds) {
  flags.speedRecord = true;
  model->Record();
  model->StartMidiIn();
  Play(Msg(0x90, 60, 100), 0);
  Play(Msg(0x80, 60, 0), 500);
  Play(Msg(0xB0, 64, 127), 500);
  dispatcher.RunPending();
  // The queue has been drained, yet the finished note is missing from the song. Code that reads
  // the note list during a speed take must not expect the notes there.
  EXPECT_EQ(Objects(), (Lines{"event b0 240 40 7f"})) << "events go in at once, notes wait";
  model->StopAll();
  dispatcher.RunPending();
  // The note comes out ahead of the event although it was added later, because the list is ordered
  // by tick: 0 before 240.
  EXPECT_EQ(Objects(), (Lines{"note 0 +240 pitch 35 patch 65535", "event b0 240 40 7f"}));
}

TEST_F(RecordingTest, PassThroughForwardsEveryMessageAsItArrives) {
  flags.passThrough = true;
  // With allMidiOutput off, the messages go to the device chosen by passThroughDevice, here Thru.
  flags.allMidiOutput = false;
  flags.passThroughDevice = 1;
  model->Record();
  model->StartMidiIn();
  const std::vector<std::uint32_t> sent{Msg(0x90, 60, 100), Msg(0xB0, 1, 20), Msg(0x80, 60, 0)};
  for (const auto message : sent) Play(message, 0);
  // Nothing has been drained yet, so forwarding happens as the input arrives and does not wait for
  // the window thread.
  EXPECT_EQ(system->SentShortMessages(), sent) << "before the window thread runs";
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  // The output opened for passing through must be closed again with the take.
  EXPECT_EQ(system->OpenOutputs(1), 0);
}

// A key below F0 (MIDI 17) makes no note a score would drop: it still passes through to the
// output, and the log says why it was not recorded. Its neighbour F0 is recorded.
TEST_F(RecordingTest, AKeyOutsideThePitchesAScoreKeepsIsLeftOutOfTheTake) {
  flags.passThrough = true;
  flags.allMidiOutput = false;
  flags.passThroughDevice = 1;
  LogCapture log;
  model->Record();
  model->StartMidiIn();
  const std::vector<std::uint32_t> sent{Msg(0x90, 16, 100), Msg(0x90, 17, 100), Msg(0x80, 16, 0),
                                        Msg(0x80, 17, 0), Msg(0x90, 5, 90)};
  // The time grows before it is used, so the messages arrive at 100, 200, 300, 400 and 500 ms,
  // which are ticks 48, 96, 144, 192 and 240.
  for (std::uint32_t time = 0; const auto message : sent) Play(message, time += 100);
  EXPECT_EQ(system->SentShortMessages(), sent);
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  // Key 17 sounds from tick 96 to 192. Its step is 10: octave 1 times 7, plus 3 for F.
  EXPECT_EQ(Objects(), (Lines{"note 96 +96 pitch 10 patch 65535"}));
  EXPECT_TRUE(log.Contains(
      "key 16 at tick 48 not recorded: E0 lies outside the pitches a score keeps (F0 to A9)"))
      << log.Text();
  // Key 5 has no note-off in this take, and its refusal is logged all the same.
  EXPECT_TRUE(log.Contains("key 5 at tick 240 not recorded"));
}

TEST_F(RecordingTest, StepRecordingEntersEachNoteAtTheCursorAsItsOwnStep) {
  context.recordMode = Recording::kStepRecordMode;
  // In step mode the place comes from the cursor and not from the clock: 3000 ms would be tick
  // 1440, but the event must land on 480.
  states.GetEditState().markerPosition.tick = 480;
  ASSERT_TRUE(model->StepRecord());
  EXPECT_TRUE(model->IsRecording());
  EXPECT_FALSE(model->IsTimerRunning());
  Play(Msg(0xB0, 64, 127), 3000);
  dispatcher.RunPending();
  EXPECT_EQ(Objects(), (Lines{"event b0 480 40 7f"})) << "events take the cursor tick";
  model->StopAll();
  dispatcher.RunPending();
  EXPECT_FALSE(model->IsRecording());
}

TEST_F(RecordingTest, StepRecordedNotesAreEachTheirOwnUndoStep) {
  context.recordMode = Recording::kStepRecordMode;
  states.GetEditState().markerPosition.tick = 0;
  ASSERT_TRUE(model->StepRecord());
  Play(Msg(0x90, 60, 100), 0);
  Play(Msg(0x80, 60, 0), 100);
  Play(Msg(0x90, 64, 100), 200);
  Play(Msg(0x80, 64, 0), 300);
  dispatcher.RunPending();
  const auto entered = Objects();
  ASSERT_EQ(entered.size(), 2U);
  model->StopAll();
  dispatcher.RunPending();
  song->Undo();
  // The first undo takes away only the later note. A timed take would lose both at once.
  EXPECT_EQ(Objects(), Lines{entered.front()});
  song->Undo();
  EXPECT_TRUE(Objects().empty());
}

// Input arrives on the driver's thread while the window thread drains the queue: every message
// is kept, in order.
TEST_F(RecordingTest, InputFromTheDriverThreadIsQueuedWithoutLoss) {
  model->Record();
  model->StartMidiIn();
  constexpr int kNotes = 50;
  // Set after the last message is in, so the loop below cannot give up while the driver thread
  // still has input to send.
  std::atomic<bool> done = false;
  std::thread driver([this, &done] {
    for (int i = 0; i < kNotes; ++i) {
      const auto time = static_cast<std::uint32_t>(i * 500);
      Play(Msg(0x90, 60, 100), time);
      Play(Msg(0x80, 60, 0), time + 250);
    }
    done = true;
  });
  while (!done) dispatcher.RunPending();
  driver.join();
  // The last messages may have been queued between the loop's final RunPending and its check of
  // the flag, so one more run is needed after the join.
  dispatcher.RunPending();
  model->StopAll();
  dispatcher.RunPending();
  const auto objects = Objects();
  // A lost or swapped note-off would join or stretch notes, so the count together with the last
  // note shows that the messages came through in order. Note 49 starts at 49 * 240 = 11760 and
  // lasts 250 ms, 120 ticks.
  ASSERT_EQ(objects.size(), static_cast<std::size_t>(kNotes));
  EXPECT_EQ(objects.back(), fmt::format("note {} +120 pitch 35 patch 65535", (kNotes - 1) * 240));
}

TEST_F(RecordingTest, RecordIsRefusedWithTheReason) {
  struct Case {
    std::vector<midi::OutputCapabilities> outputs;
    std::vector<midi::InputCapabilities> inputs;
    bool passThrough;
    std::string box;
  };
  // The first case has an output but no input. The second has an input, but passing through needs
  // an output and there is none. Each is refused with its own numbered text.
  const Case cases[] = {
      {{{"Synth", 2}}, {}, false, "438 | Quavermint Solo | 16"},
      {{}, {{"Keys"}}, true, "432 | Quavermint Solo | 16"},
  };
  for (const auto& c : cases) {
    system->SetOutputs(c.outputs);
    system->SetInputs(c.inputs);
    flags.passThrough = c.passThrough;
    boxes.clear();
    EXPECT_FALSE(model->Record());
    EXPECT_EQ(boxes, Lines{c.box});
    EXPECT_FALSE(model->IsRecording());
  }
  // Without an output and with nothing that needs one, an empty song still records.
  flags.passThrough = false;
  // The outputs are still the empty list of the second case; only the input and the pass-through
  // flag differ from a refused start.
  system->SetInputs({{"Keys"}});
  boxes.clear();
  EXPECT_TRUE(model->Record());
  model->StopAll();
}

TEST_F(RecordingTest, ASongWithoutATrackCannotRecordAndNothingRuns) {
  ResetSong();
  model->SetContext(&context, &notifier);
  // A failed start must undo whatever it had begun, so the checks below look for a running timer
  // and an open input as well as the box.
  EXPECT_FALSE(model->Record());
  dispatcher.RunPending();
  EXPECT_EQ(boxes, (Lines{"Error attempting to start recording | record | 0"}));
  EXPECT_FALSE(model->IsTimerRunning());
  EXPECT_FALSE(model->HasMidiIn());
  EXPECT_EQ(system->OpenInputs(0), 0);
}

}  // namespace
}  // namespace qv::test
