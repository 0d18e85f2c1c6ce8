#pragma once
// An ALSA sequencer input port opened through RtMidi. Messages arrive on RtMidi's input
// thread and reach the callback there while the input is started.

#include <atomic>
#include <chrono>
#include <expected>
#include <memory>

#include "platform/midi/alsaportlist.h"
#include "platform/midi/imidisystem.h"

class RtMidiIn;

namespace qv::midi {

class AlsaMidiInput final : public IMidiInput {
 public:
  // Reports Open to the callback on success.
  [[nodiscard]] static std::expected<std::unique_ptr<AlsaMidiInput>, MidiFailure> Open(
      const AlsaPort& port, InputCallback callback);

  // Closes the port, then reports Close.
  ~AlsaMidiInput() override;
  AlsaMidiInput(const AlsaMidiInput&) = delete;
  AlsaMidiInput& operator=(const AlsaMidiInput&) = delete;

  MidiResult Start() override;
  MidiResult Stop() override;

 private:
  explicit AlsaMidiInput(InputCallback callback);
  static void OnMessage(double deltaSeconds, std::vector<unsigned char>* message, void* input);

  InputCallback callback_;
  bool opened_ = false;  // Close is reported only for an input that reported Open
  std::atomic<bool> started_{false};
  std::atomic<std::chrono::steady_clock::rep> startTicks_{0};
  std::unique_ptr<RtMidiIn> port_;  // last: closed first, so no message arrives after Close
};

}  // namespace qv::midi
