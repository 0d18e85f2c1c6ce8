#pragma once
// The built-in synthesizer as an output device: FluidSynth playing a General MIDI SoundFont,
// either to FluidSynth's default audio output or, for rendering without a sound card, into
// buffers the caller asks for.

#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/midi/imidisystem.h"

namespace qv::midi {

class FluidSynthOutput final : public IMidiOutput {
 public:
  // The system's General MIDI SoundFont, present when a SoundFont package is installed.
  static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
  static constexpr const char* kDeviceName = "Built-in synthesizer (FluidSynth)";

  // A synthesizer playing through an audio output. An empty driver name takes FluidSynth's
  // default driver. NoDriver when the SoundFont cannot be loaded or no audio output opens.
  [[nodiscard]] static std::expected<std::unique_ptr<FluidSynthOutput>, MidiResult> Open(
      const std::filesystem::path& soundFont, const std::string& audioDriver = {});
  // A synthesizer with no audio output; its sound is taken with Render.
  [[nodiscard]] static std::expected<std::unique_ptr<FluidSynthOutput>, MidiResult> OpenOffline(
      const std::filesystem::path& soundFont, double sampleRate);

  ~FluidSynthOutput() override;
  FluidSynthOutput(const FluidSynthOutput&) = delete;
  FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

  // Unpacks the word by its status; data bytes are masked to 7 bits.
  MidiResult SendShort(std::uint32_t message) override;
  // The message goes to the synthesizer without its F0 and F7.
  MidiResult SendLong(std::span<const std::uint8_t> message) override;
  MidiResult Reset() override;

  // Renders the next left.size() frames (left and right of equal size) of an offline
  // synthesizer; NotSupported on one that plays through an audio output.
  MidiResult Render(std::span<float> left, std::span<float> right);

 private:
  struct Handles;
  explicit FluidSynthOutput(std::unique_ptr<Handles> handles);
  [[nodiscard]] static std::expected<std::unique_ptr<FluidSynthOutput>, MidiResult> Make(
      const std::filesystem::path& soundFont, double sampleRate, bool withAudio,
      const std::string& audioDriver);

  std::unique_ptr<Handles> handles_;
};

}  // namespace qv::midi
