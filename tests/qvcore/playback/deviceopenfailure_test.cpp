// When the chosen MIDI output or input cannot be opened, Play, Record and Step Record tell the
// user once why, and where another device is chosen; nothing runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/playbackfixture.h"
#include "qvcore/playback/playwindowmodel.h"
#include "qvcore/playback/recording.h"
#include "support/fakedisplaylist.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

// Joins a model to a fake system with one output, "Synth", and one input, "Keys", and turns each
// message box into one line of text, so a test compares text, caption and style at once.
class DeviceOpenFailureTest : public PlaybackFixture {
 protected:
  DeviceOpenFailureTest() {
    // The members are built before this body runs, so the system is ready to install. The model
    // gets the context last, once its factory and display list are set.
    play::MidiDeviceManager::InstallGlobal(system);
    context.stateFactory = &states;
    context.displayList = &displayList;
    piano = AddTrack("Piano", 0, 0);
    upper = AddStave("Upper", 0);
    model->SetContext(&context, &notifier);
  }
  ~DeviceOpenFailureTest() override {
    // The model goes first, while the context and dispatcher it was given still exist; work left
    // in the queue then runs without it.
    model.reset();
    dispatcher.RunPending();
  }
  // Runs queued work first, so a box posted through the dispatcher is counted too, then empties
  // the list. The loop over both record modes needs this: its second pass must see only its own
  // box.
  Lines Boxes() {
    dispatcher.RunPending();
    return std::exchange(boxes, {});
  }

  std::shared_ptr<midi::FakeMidiSystem> system =
      std::make_shared<midi::FakeMidiSystem>(std::vector<midi::OutputCapabilities>{{"Synth", 2}},
                                             std::vector<midi::InputCapabilities>{{"Keys"}});
  StateFactory states;
  FakeDisplayList displayList;
  QueueDispatcher dispatcher;
  Lines boxes;
  std::unique_ptr<PlayWindowModel> model = std::make_unique<PlayWindowModel>(
      [this](std::variant<int, const std::string> text, const std::string& caption, int style) {
        // A text given as a number is written in decimal: 438 with style 16 gives "438 |
        // Quavermint Solo | 16".
        const auto shown = std::holds_alternative<int>(text) ? std::to_string(std::get<int>(text))
                                                             : std::get<1>(text);
        boxes.push_back(shown + " | " + caption + " | " + std::to_string(style));
      },
      &dispatcher);
  std::shared_ptr<Track> piano;
  std::shared_ptr<Stave> upper;
};

TEST_F(DeviceOpenFailureTest, PlayTellsWhyTheOutputDidNotOpenAndWhereToChooseAnother) {
  // With a note in the song, an empty song cannot be the reason that nothing plays.
  AddNote(piano, upper, {});
  system->FailOpen(0, {midi::MidiResult::NoDriver, "the sequencer is gone"});
  EXPECT_FALSE(model->PlayAll(-1, -1));
  EXPECT_EQ(Boxes(), Lines{"The MIDI output \"Synth\" cannot be opened: There is no device driver "
                           "or audio output available. (the sequencer is gone)\nChoose another "
                           "output in Settings > MIDI Devices. | Quavermint Solo | 16"});
  EXPECT_FALSE(model->IsPlaying());
  EXPECT_FALSE(model->IsTimerRunning());
}

TEST_F(DeviceOpenFailureTest, RecordingTellsWhyTheInputDidNotOpen) {
  system->FailOpen(0, midi::MidiResult::Allocated);
  for (const bool step : {false, true}) {
    SCOPED_TRACE(step ? "Step Record" : "Record");
    context.recordMode = step ? Recording::kStepRecordMode : 0;
    EXPECT_FALSE(step ? model->StepRecord() : model->Record());
    EXPECT_EQ(Boxes(), Lines{"The MIDI input \"Keys\" cannot be opened: The specified device is "
                             "already in use.\nChoose another input in Settings > MIDI Devices. | "
                             "Quavermint Solo | 16"});
    EXPECT_FALSE(model->IsRecording());
  }
}

TEST_F(DeviceOpenFailureTest, StepRecordWithoutAnyInputSaysSo) {
  // With no input left there is no device name to quote, and the box carries the number 438
  // instead of a built text.
  system->SetInputs({});
  context.recordMode = Recording::kStepRecordMode;
  EXPECT_FALSE(model->StepRecord());
  EXPECT_EQ(Boxes(), Lines{"438 | Quavermint Solo | 16"});
  EXPECT_FALSE(model->IsRecording());
}

}  // namespace
}  // namespace qv::test
