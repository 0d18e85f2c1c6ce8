/*
 * Presents the built-in synthesizer and the ALSA sequencer ports as one numbered set of devices.
 * The synthesizer holds output 0 only while its SoundFont file exists, and the ALSA outputs move
 * up by one with it. Both the file and the port list are consulted anew as calls need them, so a
 * number is good only while the devices stay the same. Opening goes to the synthesizer pool or to
 * the ALSA classes, whose errors are passed on unchanged.
 */
#include "platform/midi/linuxmidisystem.h"

#include <system_error>

#include "platform/midi/alsamidiinput.h"
#include "platform/midi/alsamidioutput.h"
#include "platform/midi/fluidsynthoutput.h"

namespace qv::midi {

// The pool is made from the members because the parameters have been moved from by then. Members
// are initialized in declaration order, so synthesizers_ must stay declared after the two it
// reads.
LinuxMidiSystem::LinuxMidiSystem(std::filesystem::path soundFont, std::string audioDriver)
    : soundFont_(std::move(soundFont)),
      audioDriver_(std::move(audioDriver)),
      synthesizers_(SynthesizerPool::Make(soundFont_, audioDriver_)) {}

bool LinuxMidiSystem::HasSynthesizer() const {
  // The overload with an error code does not throw; a path that cannot be examined counts as no
  // synthesizer.
  std::error_code error;
  return std::filesystem::is_regular_file(soundFont_, error);
}

bool LinuxMidiSystem::IsSynthesizer(std::uint32_t number) const {
  return (number == 0 || number == kMidiMapper) && HasSynthesizer();
}

std::uint32_t LinuxMidiSystem::OutputCount() const {
  return static_cast<std::uint32_t>(ports_.Outputs().size()) + (HasSynthesizer() ? 1 : 0);
}

std::uint32_t LinuxMidiSystem::InputCount() const {
  return static_cast<std::uint32_t>(ports_.Inputs().size());
}

std::optional<AlsaPort> LinuxMidiSystem::OutputPort(std::uint32_t number) const {
  const std::uint32_t first = HasSynthesizer() ? 1 : 0;
  const auto ports = ports_.Outputs();
  // The first test keeps number - first from wrapping below zero. With a synthesizer and two
  // ports, 1 and 2 give ports[0] and ports[1], while 0 and 3 give nothing.
  if (number < first || number - first >= ports.size()) {
    return std::nullopt;
  }
  return ports[number - first];
}

std::expected<OutputCapabilities, MidiFailure> LinuxMidiSystem::GetOutputCapabilities(
    std::uint32_t number) const {
  // Answered before any device is looked for, so the mapper has capabilities even when there is
  // nothing to open.
  if (number == kMidiMapper) {
    return OutputCapabilities{kMapperName, static_cast<std::uint16_t>(OutputTechnology::Mapper)};
  }
  if (number == 0 && HasSynthesizer()) {
    return OutputCapabilities{FluidSynthOutput::kDeviceName,
                              static_cast<std::uint16_t>(OutputTechnology::Synthesizer)};
  }
  const auto port = OutputPort(number);
  if (!port) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  return OutputCapabilities{port->name, static_cast<std::uint16_t>(OutputTechnology::MidiPort)};
}

std::expected<InputCapabilities, MidiFailure> LinuxMidiSystem::GetInputCapabilities(
    std::uint32_t number) const {
  const auto ports = ports_.Inputs();
  if (number >= ports.size()) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  return InputCapabilities{ports[number].name};
}

std::expected<std::unique_ptr<IMidiOutput>, MidiFailure> LinuxMidiSystem::OpenSynthesizer() const {
  auto synth = synthesizers_->Open();
  if (!synth) {
    return std::unexpected(synth.error());
  }
  return std::unique_ptr<IMidiOutput>(std::move(*synth));
}

std::expected<std::unique_ptr<IMidiOutput>, MidiFailure> LinuxMidiSystem::OpenOutput(
    std::uint32_t number) {
  if (IsSynthesizer(number)) {
    return OpenSynthesizer();
  }
  // The mapper gets here only when IsSynthesizer found no SoundFont, so 0 then stands for the
  // first ALSA port.
  const auto port = OutputPort(number == kMidiMapper ? 0 : number);
  if (!port) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  auto output = AlsaMidiOutput::Open(*port);
  if (!output) {
    return std::unexpected(output.error());
  }
  return std::unique_ptr<IMidiOutput>(std::move(*output));
}

void LinuxMidiSystem::PrepareOutput(std::uint32_t number) {
  if (IsSynthesizer(number)) synthesizers_->Prepare();
}

std::expected<std::unique_ptr<IMidiInput>, MidiFailure> LinuxMidiSystem::OpenInput(
    std::uint32_t number, InputCallback callback) {
  // The range check and the indexing below use this one copy of the list.
  const auto ports = ports_.Inputs();
  if (number >= ports.size()) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  auto input = AlsaMidiInput::Open(ports[number], std::move(callback));
  if (!input) {
    return std::unexpected(input.error());
  }
  return std::unique_ptr<IMidiInput>(std::move(*input));
}

}  // namespace qv::midi
