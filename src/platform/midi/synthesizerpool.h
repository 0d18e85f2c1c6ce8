#pragma once
// Keeps the built-in synthesizer loaded between opens: an output that closes gives its loaded
// synthesizer back, and the next open plays on it at once instead of reading the SoundFont
// again. Prepare loads one ahead on a thread of its own, so even the first open is quick.
// Any thread.
//
//   auto pool = SynthesizerPool::Make(FluidSynthOutput::kDefaultSoundFont, {});
//   pool->Prepare();                 // at start: the SoundFont is read meanwhile
//   auto output = pool->Open();      // later: waits for that load at most

#include <expected>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/midi/fluidsynthoutput.h"

namespace qv::midi {

class SynthesizerPool final : public std::enable_shared_from_this<SynthesizerPool> {
 public:
  // An empty audio driver name takes FluidSynth's default driver.
  [[nodiscard]] static std::shared_ptr<SynthesizerPool> Make(std::filesystem::path soundFont,
                                                             std::string audioDriver);
  ~SynthesizerPool();
  SynthesizerPool(const SynthesizerPool&) = delete;
  SynthesizerPool& operator=(const SynthesizerPool&) = delete;

  // Starts loading a synthesizer on another thread unless one is kept or being loaded.
  void Prepare();
  // An output playing through the audio driver, on a kept synthesizer, the one being loaded,
  // or one loaded now. NoDriver when the SoundFont cannot be loaded or no audio output opens.
  [[nodiscard]] std::expected<std::unique_ptr<FluidSynthOutput>, MidiFailure> Open();
  // Whether a loaded synthesizer waits for the next open (tests).
  [[nodiscard]] bool HasKept() const;

 private:
  using Loading = std::future<std::expected<FluidSynthOutput::LoadedSynthesizer, MidiFailure>>;

  SynthesizerPool(std::filesystem::path soundFont, std::string audioDriver);
  [[nodiscard]] std::expected<FluidSynthOutput::LoadedSynthesizer, MidiFailure> Take();
  void Keep(FluidSynthOutput::LoadedSynthesizer loaded);

  const std::filesystem::path soundFont_;
  const std::string audioDriver_;
  mutable std::mutex mutex_;
  FluidSynthOutput::LoadedSynthesizer kept_;  // under mutex_
  Loading loading_;                           // under mutex_
};

}  // namespace qv::midi
