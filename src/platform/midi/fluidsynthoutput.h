#pragma once
// The built-in synthesizer as an output device: FluidSynth playing a General MIDI SoundFont,
// either to FluidSynth's default audio output or, for rendering without a sound card, into
// buffers the caller asks for.

#include <expected>
#include <filesystem>
#include <functional>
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
  static constexpr double kAudioSampleRate = 44100.0;

  // FluidSynth with the SoundFont loaded and no audio output: the slow part of opening (the
  // SoundFont's samples are read), which can be made ahead and kept between opens.
  struct Loaded;
  struct LoadedDeleter {
    void operator()(Loaded* loaded) const;
  };
  using LoadedSynthesizer = std::unique_ptr<Loaded, LoadedDeleter>;
  // Takes the loaded synthesizer back when the output opened on it closes (or fails to
  // open), with every voice off and controllers and programs as a fresh load has them.
  using GiveBack = std::function<void(LoadedSynthesizer)>;

  // NoDriver when the SoundFont cannot be loaded.
  [[nodiscard]] static std::expected<LoadedSynthesizer, MidiFailure> Load(
      const std::filesystem::path& soundFont, double sampleRate = kAudioSampleRate);

  // A synthesizer playing through an audio output. An empty driver name takes FluidSynth's
  // default driver. NoDriver when the SoundFont cannot be loaded or no audio output opens.
  [[nodiscard]] static std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> Open(
      const std::filesystem::path& soundFont, const std::string& audioDriver = {});
  // The same on a synthesizer loaded ahead; giveBack (may be empty) gets it back at the close.
  [[nodiscard]] static std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> OpenLoaded(
      LoadedSynthesizer loaded, const std::string& audioDriver, GiveBack giveBack);
  // A synthesizer with no audio output; its sound is taken with Render.
  [[nodiscard]] static std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> OpenOffline(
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

  std::unique_ptr<Handles> handles_;
};

}  // namespace qv::midi
