/*
 * Turns the system's MIDI outputs and inputs into stored device numbers and tells the user what
 * was picked. ChooseMidiOutputDevice searches by technology, falls back to device 0 and then hands
 * on to ChooseMidiInputDevice. Storing and message boxes go through the helpers of
 * mididevicelists.
 */
#include "qvcore/playback/firstrunmididevices.h"

#include <fmt/format.h>

#include <array>

namespace qv::play {
namespace {

using midi::OutputTechnology;

constexpr std::array kFirstRunTechnologies{
    OutputTechnology::FmSynthesizer, OutputTechnology::Synthesizer,
    OutputTechnology::SquareWaveSynthesizer, OutputTechnology::MidiPort, OutputTechnology::Mapper};

// Stores the first output of a preferred technology; false when none has one.
bool StorePreferredOutput(const MidiDeviceSettings& settings) {
  // The technology loop is the outer one, so preference beats device order: with a MIDI port as
  // device 0 and an FM synthesizer as device 1, device 1 is stored.
  for (const OutputTechnology technology : kFirstRunTechnologies) {
    for (std::uint32_t number = 0; number < settings.system.OutputCount(); ++number) {
      const auto capabilities = settings.system.GetOutputCapabilities(number);
      if (capabilities && capabilities->technology == static_cast<std::uint16_t>(technology)) {
        StoreMidiOutputDevice(settings, *capabilities, number);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void ChooseMidiOutputDevice(const MidiDeviceSettings& settings) {
  if (settings.system.OutputCount() == 0) {
    TellUser(settings, kNoOutputText);
  } else if (!StorePreferredOutput(settings)) {
    // Number 0 is stored even if its capabilities cannot be read; the message then shows an empty
    // name.
    StoreMidiOutputDevice(
        settings, settings.system.GetOutputCapabilities(0).value_or(midi::OutputCapabilities{}), 0);
  }
  // Runs in every case, so a system without outputs still gets its input chosen.
  ChooseMidiInputDevice(settings);
}

void StoreMidiOutputDevice(const MidiDeviceSettings& settings,
                           const midi::OutputCapabilities& capabilities, std::uint32_t number) {
  StoreMidiOutputNumber(settings, number);
  TellUser(settings,
           fmt::format("MIDI out device set to {} (device no. {}).", capabilities.name, number));
}

void ChooseMidiInputDevice(const MidiDeviceSettings& settings) {
  const auto device = GetDefaultMidiInDevice(settings.system);
  if (!device) {
    TellUser(settings, kNoInputText);
    return;
  }
  StoreMidiInputNumber(settings, device->number);
  TellUser(settings, fmt::format("MIDI in device set to {}.", device->name));
}

}  // namespace qv::play
