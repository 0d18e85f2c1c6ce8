/*
 * Opens an RtMidi output and sends short messages, system exclusive messages and a reset through
 * it. The public send methods check or build the bytes, and all of them end in Send, which turns
 * an RtMidi exception into a MidiResult. An object exists only once its port is connected.
 */
#include "platform/midi/alsamidioutput.h"

#include <RtMidi.h>

#include "common/log.h"
#include "platform/midi/shortmessage.h"

namespace qv::midi {
namespace {

constexpr const char* kOutputPortName = "Output";
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kAllNotesOff = 123;
constexpr std::uint8_t kChannels = 16;

}  // namespace

AlsaMidiOutput::AlsaMidiOutput(std::unique_ptr<RtMidiOut> port) : port_(std::move(port)) {}

AlsaMidiOutput::~AlsaMidiOutput() = default;

std::expected<std::unique_ptr<AlsaMidiOutput>, MidiFailure> AlsaMidiOutput::Open(
    const AlsaPort& port) {
  std::unique_ptr<RtMidiOut> rtPort;
  try {
    rtPort = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, AlsaPortList::kClientName);
  } catch (const RtMidiError& error) {
    ReportMissingSequencer(error.getMessage());
    return std::unexpected(MidiFailure(MidiResult::NoDriver, error.getMessage()));
  }
  try {
    // On failure the local port object is destroyed on return, so no half-open output reaches the
    // caller.
    rtPort->openPort(port.portIndex, kOutputPortName);
  } catch (const RtMidiError& error) {
    QV_LOG_ERROR("cannot connect to {}: {}", port.name, error.getMessage());
    return std::unexpected(MidiFailure(MidiResult::Allocated, error.getMessage()));
  }
  return std::unique_ptr<AlsaMidiOutput>(new AlsaMidiOutput(std::move(rtPort)));
}

MidiResult AlsaMidiOutput::SendShort(std::uint32_t message) {
  // A word that does not unpack is refused before anything is sent.
  const auto unpacked = ShortMessage::Unpack(message);
  if (!unpacked) {
    return MidiResult::InvalidParameter;
  }
  return Send(unpacked->Bytes());
}

MidiResult AlsaMidiOutput::SendLong(std::span<const std::uint8_t> message) {
  // Takes one whole system exclusive message, from 0xF0 to 0xF7. The size is tested first because
  // front and back must not be read on an empty span.
  if (message.size() < 2 || message.front() != 0xF0 || message.back() != 0xF7) {
    return MidiResult::InvalidParameter;
  }
  return Send(message);
}

MidiResult AlsaMidiOutput::Reset() {
  for (std::uint8_t channel = 0; channel < kChannels; ++channel) {
    // The channel goes in the low four bits of the status: channel 9 gives 0xB9 123 0.
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(kControlChange | channel), kAllNotesOff,
                                  0};
    // The first failure ends the loop, so the channels after it get no message.
    if (const MidiResult result = Send(bytes); result != MidiResult::NoError) {
      return result;
    }
  }
  return MidiResult::NoError;
}

MidiResult AlsaMidiOutput::Send(std::span<const std::uint8_t> bytes) {
  try {
    port_->sendMessage(bytes.data(), bytes.size());
  } catch (const RtMidiError& error) {
    QV_LOG_ERROR("cannot send a MIDI message: {}", error.getMessage());
    return MidiResult::InvalidParameter;
  }
  return MidiResult::NoError;
}

}  // namespace qv::midi
