/*
 * Checks how default MIDI devices are picked from a fake system's lists and how the choice reaches
 * the config, the control flags and the user. Settings hands the function under test the fixture's
 * fake system, config, flags and a message box that records instead of showing. The start-up
 * choice runs on request through a config key; the first-run choice words its messages differently
 * and falls back to the mapper technology. A missing device leaves the stored number alone and
 * produces a message.
 */
#include "qvcore/playback/mididevicelists.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/midi/fakemidisystem.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/playback/firstrunmididevices.h"

namespace qv::play {
namespace {

using midi::FakeMidiSystem;
using midi::OutputCapabilities;

// Takes the user's place: Show keeps text, caption and style in call order and returns 1 at once,
// so no test waits for an answer.
class RecordingMessageBox final : public IMessageBox {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    std::uint32_t style;
  };
  std::vector<Shown> shown;
  int Show(IQVBaseWindow* /*owner*/, const std::string& text, const std::string& caption,
           std::uint32_t styleWord) override {
    shown.push_back({text, caption, styleWord});
    return 1;
  }
  [[nodiscard]] std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Shown& box : shown) {
      texts.push_back(box.text);
    }
    return texts;
  }
};

// One output choice writes the same number to all of these keys and to the four matching flags.
constexpr const char* kOutputKeys[] = {"Play.Device", "Metronome.Device", "PassThrough.Device",
                                       "NotePlayer.Device"};

class MidiDeviceListsTest : public testing::Test {
 protected:
  MidiDeviceListsTest()
      : flags_(std::make_unique<ControlFlags>(nullptr, &config_, [](auto&) { return 8; })) {}

  // The functions under test work on the fixture's own objects, which is how their changes show up
  // in config_ and flags_. This dereferences flags_, so it must not be called after
  // flags_.reset().
  MidiDeviceSettings Settings() { return {system_, config_, *flags_, messageBox_}; }

  void ExpectOutputsStored(std::uint32_t number) {
    for (const char* key : kOutputKeys) {
      // No test expects 99, so a key that was never written fails the check.
      EXPECT_EQ(config_.GetUInt32(key, 99), number) << key;
    }
    EXPECT_EQ(flags_->playerDevice, number);
    EXPECT_EQ(flags_->metronomeDevice, number);
    EXPECT_EQ(flags_->passThroughDevice, number);
    EXPECT_EQ(flags_->notePlayerDevice, number);
  }

  FakeMidiSystem system_;
  Config config_{nullptr};
  // Built on config_ and written back to it on destruction, so it must stay declared after
  // config_. Being a pointer, it can be destroyed early by a test that wants to see the config
  // afterwards.
  std::unique_ptr<ControlFlags> flags_;
  RecordingMessageBox messageBox_;
};

// The expected number is an index into technologies. In {2, 4, 3} the FM synthesizer, 4, wins at
// index 1 although a synthesizer comes before it; in {1, 2, 2} the earlier of two equals wins; {6,
// 7} holds nothing known and gives index 0.
TEST_F(MidiDeviceListsTest, DefaultOutputFollowsTheTechnologyPreference) {
  struct Row {
    const char* name;
    std::vector<std::uint16_t> technologies;
    std::uint32_t expected;
  };
  const Row rows[] = {
      {"synthesizer beats MIDI port", {1, 2}, 1},
      {"unknown technologies give device 0", {6, 7}, 0},
      {"FM synthesizer beats synthesizer", {2, 4, 3}, 1},
      {"square wave beats MIDI port", {1, 3}, 1},
      {"mapper technology is not preferred", {5, 1}, 1},
      {"first of equals", {1, 2, 2}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<OutputCapabilities> outputs;
    for (const std::uint16_t technology : row.technologies) {
      // The size is read before the push, so each name carries the device's own number and the
      // name check below confirms the number.
      outputs.push_back({"out " + std::to_string(outputs.size()), technology});
    }
    system_.SetOutputs(outputs);
    const auto device = GetDefaultMidiOutDevice(system_);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->number, row.expected);
    EXPECT_EQ(device->name, "out " + std::to_string(row.expected));
  }
  system_.SetOutputs({});
  EXPECT_FALSE(GetDefaultMidiOutDevice(system_).has_value());
}

// Without devices the output list still holds the mapper, while the input list is empty. The
// mapper's number is kMidiMapper, not its position in the list.
TEST_F(MidiDeviceListsTest, ListsNumberTheDevicesAndEndWithTheMapper) {
  EXPECT_EQ(GetMidiOutDeviceNames(system_),
            (std::vector<MidiDeviceInfo>{{midi::kMidiMapper, "MIDI Mapper"}}));
  EXPECT_TRUE(GetMidiInDeviceNames(system_).empty());
  EXPECT_FALSE(GetDefaultMidiInDevice(system_).has_value());

  system_.SetOutputs({{"Port A", 1}, {"Synth", 2}});
  system_.SetInputs({{"Keyboard"}, {"Pads"}});
  EXPECT_EQ(GetMidiOutDeviceNames(system_),
            (std::vector<MidiDeviceInfo>{
                {0, "Port A"}, {1, "Synth"}, {midi::kMidiMapper, "MIDI Mapper"}}));
  EXPECT_EQ(GetMidiInDeviceNames(system_),
            (std::vector<MidiDeviceInfo>{{0, "Keyboard"}, {1, "Pads"}}));
  EXPECT_EQ(GetDefaultMidiInDevice(system_), (MidiDeviceInfo{0, "Keyboard"}));
}

TEST_F(MidiDeviceListsTest, StartUpChoiceStoresKeysAndFlagsTellsTheUserAndClearsTheRequest) {
  system_.SetOutputs({{"Port A", 1}, {"Synth", 2}});
  config_.SetUInt32(kRecordDeviceKey, 7);
  config_.SetBool(kConfigureDevicesKey, true);

  ConfigureDefaultMidiDevices(Settings());

  ExpectOutputsStored(1);
  EXPECT_EQ(config_.GetUInt32(kRecordDeviceKey, 0), 7u) << "no input: the key keeps its value";
  EXPECT_FALSE(config_.GetBool(kConfigureDevicesKey, true));
  // An ASSERT, because the lines below index three boxes.
  ASSERT_EQ(messageBox_.shown.size(), 3u);
  EXPECT_EQ(messageBox_.shown[0].text, "MIDI out device set to Synth (device no 1).");
  EXPECT_EQ(messageBox_.shown[1].text, kNoInputText);
  EXPECT_EQ(messageBox_.shown[2].style, 0x40u);
  for (const auto& box : messageBox_.shown) {
    EXPECT_EQ(box.caption, "Quavermint Solo");
  }

  messageBox_.shown.clear();
  ConfigureDefaultMidiDevices(Settings());
  EXPECT_TRUE(messageBox_.shown.empty()) << "the request is done once";
}

TEST_F(MidiDeviceListsTest, DefaultInputAndMissingOutput) {
  system_.SetInputs({{"Keyboard"}});
  // Starting values that differ from 0 make both outcomes visible: 3 must stay, as there is no
  // output, while the recorder flag must go from 5 to 0, the only input.
  config_.SetUInt32("Play.Device", 3);
  flags_->recorderDevice = 5;

  SetDefaultMidiInDevice(Settings());
  SetDefaultMidiOutDevices(Settings());

  // The fallback 9 tells a stored 0 from a missing key.
  EXPECT_EQ(config_.GetUInt32(kRecordDeviceKey, 9), 0u);
  EXPECT_EQ(flags_->recorderDevice, 0u);
  EXPECT_EQ(config_.GetUInt32("Play.Device", 0), 3u);
  EXPECT_EQ(
      messageBox_.Texts(),
      (std::vector<std::string>{"MIDI in device set to Keyboard (device no 0).", kNoOutputText}));
}

TEST_F(MidiDeviceListsTest, FirstRunChoiceUpdatesConfigurationAndControlFlags) {
  system_.SetOutputs({{"Port A", 1}, {"Port B", 1}, {"Synth", 2}});
  system_.SetInputs({{"Keyboard"}});
  flags_->recorderDevice = 4;

  ChooseMidiOutputDevice(Settings());

  ExpectOutputsStored(2);
  EXPECT_EQ(config_.GetUInt32(kRecordDeviceKey, 9), 0u);
  EXPECT_EQ(flags_->recorderDevice, 0u);
  EXPECT_EQ(messageBox_.Texts(),
            (std::vector<std::string>{"MIDI out device set to Synth (device no. 2).",
                                      "MIDI in device set to Keyboard."}));

  // The flags write their values back when they go; the first-run choice must survive that.
  flags_.reset();
  // Had the choice changed the config but not the flags, their old numbers would have overwritten
  // these keys on destruction.
  for (const char* key : kOutputKeys) {
    EXPECT_EQ(config_.GetUInt32(key, 99), 2u) << key;
  }
}

// In {9, 5} technology 5 is taken ahead of the unknown 9, giving 1; {9, 8} has nothing known and
// gives 0. With no outputs at all the stored 6 stays.
TEST_F(MidiDeviceListsTest, FirstRunChoiceFallsBackToTheMapperTechnologyThenDeviceZero) {
  system_.SetOutputs({{"Odd", 9}, {"Mapper-like", 5}});
  ChooseMidiOutputDevice(Settings());
  ExpectOutputsStored(1);

  system_.SetOutputs({{"Odd", 9}, {"Odder", 8}});
  ChooseMidiOutputDevice(Settings());
  ExpectOutputsStored(0);

  // The two choices above left their own messages, which would upset the comparison of texts
  // below.
  messageBox_.shown.clear();
  system_.SetOutputs({});
  config_.SetUInt32("Play.Device", 6);
  ChooseMidiOutputDevice(Settings());
  EXPECT_EQ(config_.GetUInt32("Play.Device", 0), 6u);
  EXPECT_EQ(messageBox_.Texts(), (std::vector<std::string>{kNoOutputText, kNoInputText}));
}

}  // namespace
}  // namespace qv::play
