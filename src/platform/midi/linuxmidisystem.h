#pragma once
// The program's MIDI system on Linux. Output 0 is the built-in synthesizer when the General
// MIDI SoundFont is installed, then the ALSA sequencer output ports in client:port order; the
// mapper opens the built-in synthesizer, or else the first ALSA output. Inputs are the ALSA
// sequencer input ports. Nothing here throws; a missing sequencer means no ports.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/midi/alsaportlist.h"
#include "platform/midi/imidisystem.h"
#include "platform/midi/synthesizerpool.h"

namespace qv::midi {

class LinuxMidiSystem final : public IMidiSystem {
 public:
  static constexpr const char* kMapperName = kMidiMapperName;

  // An empty audio driver name takes FluidSynth's default driver.
  explicit LinuxMidiSystem(std::filesystem::path soundFont, std::string audioDriver = {});

  [[nodiscard]] std::uint32_t OutputCount() const override;
  [[nodiscard]] std::uint32_t InputCount() const override;
  [[nodiscard]] std::expected<OutputCapabilities, MidiFailure> GetOutputCapabilities(
      std::uint32_t number) const override;
  [[nodiscard]] std::expected<InputCapabilities, MidiFailure> GetInputCapabilities(
      std::uint32_t number) const override;
  [[nodiscard]] std::expected<std::unique_ptr<IMidiOutput>, MidiFailure> OpenOutput(
      std::uint32_t number) override;
  [[nodiscard]] std::expected<std::unique_ptr<IMidiInput>, MidiFailure> OpenInput(
      std::uint32_t number, InputCallback callback) override;
  // The built-in synthesizer (output 0 or the mapper) is loaded on a thread of its own.
  void PrepareOutput(std::uint32_t number) override;

 private:
  [[nodiscard]] bool HasSynthesizer() const;
  [[nodiscard]] bool IsSynthesizer(std::uint32_t number) const;
  // The ALSA port behind an output number other than the synthesizer's, if any.
  [[nodiscard]] std::optional<AlsaPort> OutputPort(std::uint32_t number) const;
  [[nodiscard]] std::expected<std::unique_ptr<IMidiOutput>, MidiFailure> OpenSynthesizer() const;

  std::filesystem::path soundFont_;
  std::string audioDriver_;
  // Keeps the synthesizer loaded between opens.
  std::shared_ptr<SynthesizerPool> synthesizers_;
  mutable AlsaPortList ports_;
};

}  // namespace qv::midi
