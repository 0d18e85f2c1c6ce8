/*
 * Lists the MIDI devices, picks defaults among them and stores the chosen numbers. The query
 * functions only read the system; the two Store functions write each number to both the
 * configuration and the control flags. The SetDefault functions join a query, a store and a
 * message to the user, and ConfigureDefaultMidiDevices runs both of them when a configuration flag
 * asks for it.
 */
#include "qvcore/playback/mididevicelists.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv::play {
namespace {

using midi::OutputTechnology;

// The technologies a default output is chosen by, most wanted first.
constexpr std::array kPreferredTechnologies{
    OutputTechnology::FmSynthesizer, OutputTechnology::Synthesizer,
    OutputTechnology::SquareWaveSynthesizer, OutputTechnology::MidiPort};

// Ties a configuration key to the control flag that holds the same number, by pointer to member,
// so one loop can write both.
struct OutputKey {
  const char* key;
  unsigned ControlFlags::*field;
};

// One row for each use of an output. StoreMidiOutputNumber walks the whole table, so a row added
// here is also set by every default or first-run choice.
constexpr std::array kOutputKeys{
    OutputKey{"Play.Device", &ControlFlags::playerDevice},
    OutputKey{"Metronome.Device", &ControlFlags::metronomeDevice},
    OutputKey{"PassThrough.Device", &ControlFlags::passThroughDevice},
    OutputKey{"NotePlayer.Device", &ControlFlags::notePlayerDevice},
};

constexpr const char* kConfiguredText =
    "MIDI devices have been configured to default values. If you are unable to record or play "
    "from Quavermint, you may need to choose the Configure Devices Option from the Play menu, "
    "and change settings. If you are still unable to Play or Record, use the Quavermint "
    "Diagnostic utility to identify devices on your system.";

// A device that vanished between counting and asking gives an empty name and technology 0.
midi::OutputCapabilities OutputCaps(const midi::IMidiSystem& system, std::uint32_t number) {
  return system.GetOutputCapabilities(number).value_or(midi::OutputCapabilities{});
}

// Gives an empty name when the device cannot be queried, so the lists keep an entry for its
// number.
std::string InputName(const midi::IMidiSystem& system, std::uint32_t number) {
  return system.GetInputCapabilities(number).value_or(midi::InputCapabilities{}).name;
}

}  // namespace

std::vector<MidiDeviceInfo> GetMidiInDeviceNames(const midi::IMidiSystem& system) {
  std::vector<MidiDeviceInfo> devices;
  for (std::uint32_t number = 0; number < system.InputCount(); ++number) {
    devices.push_back({number, InputName(system, number)});
  }
  return devices;
}

std::vector<MidiDeviceInfo> GetMidiOutDeviceNames(const midi::IMidiSystem& system) {
  std::vector<MidiDeviceInfo> devices;
  for (std::uint32_t number = 0; number < system.OutputCount(); ++number) {
    devices.push_back({number, OutputCaps(system, number).name});
  }
  // The mapper has its own number outside the counted range, so it is added by hand. With two
  // outputs the list holds 0, 1 and the mapper; with none it still holds the mapper.
  devices.push_back({midi::kMidiMapper, OutputCaps(system, midi::kMidiMapper).name});
  return devices;
}

std::optional<MidiDeviceInfo> GetDefaultMidiInDevice(const midi::IMidiSystem& system) {
  if (system.InputCount() == 0) {
    return std::nullopt;
  }
  return MidiDeviceInfo{0, InputName(system, 0)};
}

// Empty only when the system counts no outputs. Otherwise the first output of the most wanted
// technology wins, and device 0 stands in when no technology matches.
std::optional<MidiDeviceInfo> GetDefaultMidiOutDevice(const midi::IMidiSystem& system) {
  const std::uint32_t count = system.OutputCount();
  if (count == 0) {
    return std::nullopt;
  }
  std::vector<midi::OutputCapabilities> outputs;
  for (std::uint32_t number = 0; number < count; ++number) {
    // Every number gets an entry, even for a device that cannot be queried, because the position
    // in this vector is later used as the device number.
    outputs.push_back(OutputCaps(system, number));
  }
  // Preference outranks position: if output 0 is a MIDI port and output 2 a synthesizer, output 2
  // is chosen, provided there is no FM synthesizer.
  for (const OutputTechnology technology : kPreferredTechnologies) {
    const auto found = std::ranges::find(outputs, static_cast<std::uint16_t>(technology),
                                         &midi::OutputCapabilities::technology);
    if (found != outputs.end()) {
      const auto number = static_cast<std::uint32_t>(found - outputs.begin());
      return MidiDeviceInfo{number, found->name};
    }
  }
  // The count was not zero, so the vector has a first element.
  return MidiDeviceInfo{0, outputs.front().name};
}

// Both copies must change together; a flag left at its earlier number would disagree with the
// configuration.
void StoreMidiOutputNumber(const MidiDeviceSettings& settings, std::uint32_t number) {
  for (const OutputKey& row : kOutputKeys) {
    settings.config.SetUInt32(row.key, number);
    settings.controlFlags.*row.field = number;
  }
}

void StoreMidiInputNumber(const MidiDeviceSettings& settings, std::uint32_t number) {
  settings.config.SetUInt32(kRecordDeviceKey, number);
  settings.controlFlags.recorderDevice = number;
}

void TellUser(const MidiDeviceSettings& settings, const std::string& text,
              std::uint32_t styleWord) {
  settings.messageBox.Show(settings.owner, text,
                           ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                           styleWord);
}

void SetDefaultMidiInDevice(const MidiDeviceSettings& settings) {
  const auto device = GetDefaultMidiInDevice(settings.system);
  // Without an input nothing is stored, so the earlier number stays in the configuration and the
  // flags.
  if (!device) {
    TellUser(settings, kNoInputText);
    return;
  }
  StoreMidiInputNumber(settings, device->number);
  TellUser(settings,
           fmt::format("MIDI in device set to {} (device no {}).", device->name, device->number));
}

void SetDefaultMidiOutDevices(const MidiDeviceSettings& settings) {
  const auto device = GetDefaultMidiOutDevice(settings.system);
  if (!device) {
    TellUser(settings, kNoOutputText);
    return;
  }
  // All uses in the key table get this one number, replacing any separate choices made for them.
  StoreMidiOutputNumber(settings, device->number);
  TellUser(settings,
           fmt::format("MIDI out device set to {} (device no {}).", device->name, device->number));
}

// Does nothing unless the flag is set; a missing flag counts as not set. Otherwise the user sees
// three messages in turn: the output result, the input result and the general advice.
void ConfigureDefaultMidiDevices(const MidiDeviceSettings& settings) {
  if (!settings.config.GetBool(kConfigureDevicesKey, false)) {
    return;
  }
  SetDefaultMidiOutDevices(settings);
  SetDefaultMidiInDevice(settings);
  TellUser(settings, kConfiguredText, kOkWithInformationIcon);
  // Cleared last and whatever was found, so a system without devices is not asked again on the
  // next call.
  settings.config.SetBool(kConfigureDevicesKey, false);
}

}  // namespace qv::play
