#pragma once
// The frame fixture with what the transport, device and mode commands read: control flags over
// the fixture's configuration, the string table's boxes, a scripted MIDI system as the
// process's devices and dialogs that answer as told.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/framefixture.h"
#include "qvcore/frame/idevicedialogs.h"
#include "qvcore/playback/mididevicemanager.h"

namespace qv::test {

class FakeDeviceDialogs final : public IDeviceDialogs {
 public:
  bool answer = true;
  // Applied to the record before the answer, as the user's edits.
  std::function<void(records::MetronomeArgs&, records::DeviceChoices&)> editMetronome;
  std::function<void(records::MidiDeviceArgs&)> editDevices;
  std::optional<records::MetronomeArgs> metronomeShown;
  std::optional<records::MidiDeviceArgs> devicesShown;
  int beatsPerBar = 0;
  std::function<void(bool)> onBusy;  // the wait cursor shown and taken away

  bool RunMetronome(records::MetronomeArgs& args, int beats, records::DeviceChoices& choices,
                    const std::vector<play::MidiDeviceInfo>&) override {
    metronomeShown = args;
    beatsPerBar = beats;
    if (editMetronome) editMetronome(args, choices);
    return answer;
  }
  bool RunMidiDevices(records::MidiDeviceArgs& args) override {
    devicesShown = args;
    if (editDevices) editDevices(args);
    return answer;
  }
  void ShowBusy(bool busy) override {
    if (onBusy) onBusy(busy);
  }
};

class TransportFixture : public FrameFixture {
 protected:
  TransportFixture() {
    flags = std::make_unique<ControlFlags>(&context, config.get(),
                                           [](const std::string&) { return 8; });
    flags->doNotSaveConfig = true;
    context.controlFlags = flags.get();
    context.resourceStrings = &strings;
    midi = std::make_shared<midi::FakeMidiSystem>(
        std::vector<midi::OutputCapabilities>{{"Synth", 0}, {"Port A", 0}},
        std::vector<midi::InputCapabilities>{{"Keyboard"}});
    play::MidiDeviceManager::InstallGlobal(midi);
  }
  ~TransportFixture() override {
    play::MidiDeviceManager::InstallGlobal(std::make_shared<midi::FakeMidiSystem>());
  }

  std::unique_ptr<FrameCommands> MakeCommands() {
    FrameServices services = Services();
    services.deviceDialogs = &dialogs;
    return std::make_unique<FrameCommands>(services);
  }

  std::unique_ptr<ControlFlags> flags;
  ResourceStrings strings{&messageBox};
  std::shared_ptr<midi::FakeMidiSystem> midi;
  FakeDeviceDialogs dialogs;
};

}  // namespace qv::test
