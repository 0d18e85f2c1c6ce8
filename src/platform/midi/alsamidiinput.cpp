/*
 * Opens an RtMidi input and turns its messages into packed Data events stamped in milliseconds.
 * Open connects the port and reports Open, but messages are dropped until Start sets the zero of
 * the clock. Stop drops them again and leaves the port connected. OnMessage runs on RtMidi's
 * thread, so the start time and the started flag it reads are atomics.
 */
#include "platform/midi/alsamidiinput.h"

#include <RtMidi.h>

#include "common/log.h"

namespace qv::midi {
namespace {

constexpr const char* kInputPortName = "Input";

// Puts the first byte lowest and ignores bytes after the third: 0x90 0x3C 0x64 becomes 0x00643C90.
std::uint32_t PackBytes(const std::vector<unsigned char>& bytes) {
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 3; ++i) {
    packed |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  }
  return packed;
}

}  // namespace

AlsaMidiInput::AlsaMidiInput(InputCallback callback) : callback_(std::move(callback)) {}

AlsaMidiInput::~AlsaMidiInput() {
  port_.reset();
  if (opened_) {
    callback_(InputEvent::Close, 0, 0);
  }
}

std::expected<std::unique_ptr<AlsaMidiInput>, MidiFailure> AlsaMidiInput::Open(
    const AlsaPort& port, InputCallback callback) {
  std::unique_ptr<AlsaMidiInput> input(new AlsaMidiInput(std::move(callback)));
  try {
    input->port_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, AlsaPortList::kClientName);
  } catch (const RtMidiError& error) {
    ReportMissingSequencer(error.getMessage());
    return std::unexpected(MidiFailure(MidiResult::NoDriver, error.getMessage()));
  }
  try {
    // RtMidi keeps this raw pointer, so the input must stay at one address until the port is
    // closed. The callback is set before connecting, so that it sees messages from the first one.
    input->port_->setCallback(&AlsaMidiInput::OnMessage, input.get());
    input->port_->openPort(port.portIndex, kInputPortName);
  } catch (const RtMidiError& error) {
    QV_LOG_ERROR("cannot connect to {}: {}", port.name, error.getMessage());
    return std::unexpected(MidiFailure(MidiResult::Allocated, error.getMessage()));
  }
  input->opened_ = true;
  input->callback_(InputEvent::Open, 0, 0);
  return input;
}

MidiResult AlsaMidiInput::Start() {
  // Stored before the flag, so a message let through finds the new start time.
  startTicks_ = std::chrono::steady_clock::now().time_since_epoch().count();
  started_ = true;
  return MidiResult::NoError;
}

MidiResult AlsaMidiInput::Stop() {
  started_ = false;
  return MidiResult::NoError;
}

void AlsaMidiInput::OnMessage(double /*deltaSeconds*/, std::vector<unsigned char>* message,
                              void* input) {
  auto* self = static_cast<AlsaMidiInput*>(input);
  if (!self->started_ || message == nullptr || message->empty()) {
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start{Clock::duration{self->startTicks_.load()}};
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  self->callback_(InputEvent::Data, PackBytes(*message), static_cast<std::uint32_t>(elapsed));
}

}  // namespace qv::midi
