#pragma once
// An ALSA sequencer output port opened through RtMidi.

#include <expected>
#include <memory>

#include "platform/midi/alsaportlist.h"
#include "platform/midi/imidisystem.h"

class RtMidiOut;

namespace qv::midi {

class AlsaMidiOutput final : public IMidiOutput {
 public:
  // Connects a new port of the program's client to the given port; NoDriver without a
  // sequencer, Allocated when the connection fails.
  [[nodiscard]] static std::expected<std::unique_ptr<AlsaMidiOutput>, MidiFailure> Open(
      const AlsaPort& port);

  ~AlsaMidiOutput() override;
  AlsaMidiOutput(const AlsaMidiOutput&) = delete;
  AlsaMidiOutput& operator=(const AlsaMidiOutput&) = delete;

  // Sends as many bytes as the status needs, data bytes masked to 7 bits.
  MidiResult SendShort(std::uint32_t message) override;
  MidiResult SendLong(std::span<const std::uint8_t> message) override;
  // All notes off on every channel.
  MidiResult Reset() override;

 private:
  explicit AlsaMidiOutput(std::unique_ptr<RtMidiOut> port);
  MidiResult Send(std::span<const std::uint8_t> bytes);

  std::unique_ptr<RtMidiOut> port_;
};

}  // namespace qv::midi
