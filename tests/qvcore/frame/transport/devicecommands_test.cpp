/*
 * The metronome, MIDI device and reset commands are run against a scripted MIDI system and dialogs
 * that answer as told. Values travel from the flags and configuration into an argument record,
 * through the dialog's edits and, if it is accepted, back into storage. The tests look at both
 * ends: what the dialog was shown and what was stored afterwards. MIDI lists and flags are set
 * before the command that reads them is run.
 */
#include "qvcore/frame/devicecommands.h"

#include <gtest/gtest.h>

#include "qvcore/symbols/timesig.h"
#include "transportfixture.h"

namespace qv::test {
namespace {

constexpr int kMetronome = 343;
constexpr int kMidiDevices = 463;
constexpr int kResetDevices = 462;

class DeviceCommandsTest : public TransportFixture {
 protected:
  // Puts the signature straight into the globals list under its own order key, without running a
  // command.
  void AddTimeSig(int numerator, int denominator) {
    auto timeSig = std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0, numerator,
                                             denominator, false);
    song->GetGlobalsList().insert({timeSig->GetOrderKey(), timeSig});
  }
};

TEST_F(DeviceCommandsTest, MetronomeShowsChannelsOneBasedAndStoresThemBack) {
  // With these flags on, the dialog shows one more than is stored: channel 9 appears as 10 and
  // patch 0 as 1. Accepting must subtract it again, or the values would climb by one each time the
  // dialog is confirmed.
  flags->oneBasedChannels = true;
  flags->oneBasedPatches = true;
  config->SetInt32("Metronome.DownChannel", 9);
  config->SetInt32("Metronome.DownPatch", 0);
  MakeCommands()->Run(kMetronome);
  ASSERT_TRUE(dialogs.metronomeShown);
  EXPECT_EQ(dialogs.metronomeShown->downChannel, 10);
  EXPECT_EQ(dialogs.metronomeShown->downPatch, 1);
  EXPECT_EQ(dialogs.metronomeShown->upPitch, 60);
  EXPECT_EQ(config->GetInt32("Metronome.DownChannel", -1), 9);
  EXPECT_EQ(config->GetInt32("Metronome.DownPatch", -1), 0);
  EXPECT_EQ(config->GetInt32("Metronome.UpDuration", -1), 200);
}

TEST_F(DeviceCommandsTest, MetronomeCountsTheBeatsOfTheFirstTimeSignature) {
  auto commands = MakeCommands();
  commands->Run(kMetronome);
  // A song without a time signature counts as four beats. The same commands object then reports
  // three, so the beats are worked out on each run.
  EXPECT_EQ(dialogs.beatsPerBar, 4);
  AddTimeSig(3, 4);
  commands->Run(kMetronome);
  EXPECT_EQ(dialogs.beatsPerBar, 3);
}

TEST_F(DeviceCommandsTest, MetronomeKeepsTheOtherModeBitsAndTakesTheChosenDevice) {
  // 6 is 4 + 2: bit 1 is the click while recording, bit 2 the click while playing, and 4 is
  // outside this dialog. Swapping the two clicks gives 4 + 1 = 5, with the 4 kept.
  flags->metronomeMode = 6;
  flags->metronomeDevice = 1;
  dialogs.editMetronome = [](records::MetronomeArgs& args, records::DeviceChoices& choices) {
    EXPECT_FALSE(args.clickWhileRecording);
    EXPECT_TRUE(args.clickWhilePlaying);
    EXPECT_EQ(args.outputDevice.selection, 1);
    EXPECT_EQ(args.outputDevice.text, "Port A");
    EXPECT_EQ(choices[0].device, 1U);
    args.clickWhileRecording = true;
    args.clickWhilePlaying = false;
    args.countInBars = 2;
    // The device to store comes back through the choices as an index; the name and selection in
    // the record are left at "Port A" here, and device 0 is still what gets stored.
    choices[0].device = 0;
  };
  MakeCommands()->Run(kMetronome);
  EXPECT_EQ(flags->metronomeMode, 5);
  EXPECT_EQ(flags->metronomeDevice, 0U);
  EXPECT_EQ(config->GetInt32("Metronome.CountIn", -1), 2);
}

TEST_F(DeviceCommandsTest, CancelChangesNothing) {
  flags->metronomeMode = 2;
  dialogs.answer = false;
  dialogs.editMetronome = [](records::MetronomeArgs& args, records::DeviceChoices& choices) {
    args.clickWhilePlaying = false;
    args.countInBars = 3;
    choices[0].device = 1;
  };
  dialogs.editDevices = [](records::MidiDeviceArgs& args) { args.playerDevice.text = "Port A"; };
  auto commands = MakeCommands();
  commands->Run(kMetronome);
  commands->Run(kMidiDevices);
  EXPECT_EQ(flags->metronomeMode, 2);
  EXPECT_EQ(flags->metronomeDevice, 0U);
  EXPECT_EQ(flags->playerDevice, 0U);
  // The fallback of -1 comes back, so the count-in was never written.
  EXPECT_EQ(config->GetInt32("Metronome.CountIn", -1), -1);
}

TEST_F(DeviceCommandsTest, MidiDevicesStoresEachRoleByName) {
  midi->SetOutputs({{"Synth", 0}, {"Port A", 0}, {"Port A", 0}});
  flags->recorderDevice = 0;
  dialogs.editDevices = [](records::MidiDeviceArgs& args) {
    EXPECT_EQ(args.playerDevice.names.size(), 4U);  // the three and the mapper
    EXPECT_EQ(args.recorderDevice.text, "Keyboard");
    args.playerDevice.text = "Port A";  // the second "Port A" chosen: the first is stored
    // A name that matches no device, like the empty one below, is stored as -1, which in the
    // unsigned flag is its largest value.
    args.notePlayerDevice.text = "No such device";
    args.recorderDevice.text = "";
    args.allMidiOutput = false;
    args.echoWhileRecording = true;
    args.metronomeOnPlay = true;
  };
  MakeCommands()->Run(kMidiDevices);
  EXPECT_EQ(flags->playerDevice, 1U);
  EXPECT_EQ(flags->notePlayerDevice, static_cast<unsigned>(-1));
  EXPECT_EQ(flags->recorderDevice, static_cast<unsigned>(-1));
  EXPECT_EQ(flags->metronomeDevice, 0U);
  EXPECT_FALSE(flags->allMidiOutput);
  EXPECT_TRUE(flags->passThrough);
  // Only the two click bits are compared: playing on, recording off.
  EXPECT_EQ(flags->metronomeMode & 3, 2);
}

TEST_F(DeviceCommandsTest, WithoutDevicesABoxSaysSoAndNoDialogOpens) {
  // The metronome needs an output and refuses without one, whereas the devices dialog refuses only
  // when inputs and outputs are both missing.
  midi->SetOutputs({});
  auto commands = MakeCommands();
  commands->Run(kMetronome);
  ASSERT_EQ(messageBox.shown.size(), 1U);
  EXPECT_EQ(messageBox.shown[0].text, "No valid MIDI output devices found");
  EXPECT_EQ(messageBox.shown[0].caption, "Quavermint Solo");
  // One list empty: the dialog opens with empty boxes.
  commands->Run(kMidiDevices);
  ASSERT_TRUE(dialogs.devicesShown);
  EXPECT_TRUE(dialogs.devicesShown->playerDevice.names.empty());
  midi->SetInputs({});
  // Forgets the dialog just shown, so that the last check can prove none opened on this run.
  dialogs.devicesShown.reset();
  commands->Run(kMidiDevices);
  ASSERT_EQ(messageBox.shown.size(), 2U);
  EXPECT_EQ(messageBox.shown[1].text, "No valid midi devices found");
  EXPECT_FALSE(dialogs.metronomeShown);
  EXPECT_FALSE(dialogs.devicesShown);
}

TEST_F(DeviceCommandsTest, ResetDevicesReachesTheTransportUnderTheWaitCursor) {
  // The cursor and the play model write into one list, which makes their order visible.
  dialogs.onBusy = [this](bool busy) { playModel.calls.push_back(busy ? "wait" : "done"); };
  MakeCommands()->Run(kResetDevices);
  EXPECT_EQ(playModel.calls, (std::vector<std::string>{"wait", "ResetDevices", "done"}));
}

TEST_F(DeviceCommandsTest, TheWaitCursorIsGoneBeforeTheDevicesDialogOpens) {
  std::vector<bool> busy;
  dialogs.onBusy = [&busy](bool on) { busy.push_back(on); };
  dialogs.editDevices = [&busy](records::MidiDeviceArgs&) {
    // Checked while the dialog is open: by then the wait cursor has been shown and taken away. The
    // check after the run makes sure that this callback was reached at all.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  };
  MakeCommands()->Run(kMidiDevices);
  EXPECT_TRUE(dialogs.devicesShown);
}

}  // namespace
}  // namespace qv::test
