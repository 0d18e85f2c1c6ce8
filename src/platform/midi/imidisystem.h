#pragma once
// The MIDI system as the program sees it: numbered output and input devices with their
// capabilities, outputs that take short and system-exclusive messages, and inputs that report
// to a callback. The program's own implementations: LinuxMidiSystem (built-in synthesizer and
// ALSA sequencer ports) and FakeMidiSystem (scripted, for tests).
//
//   auto output = system.OpenOutput(kMidiMapper);
//   if (output) (*output)->SendShort(ShortMessage::Pack(0x90, 60, 100));
//   else QV_LOG_ERROR("{}", MidiErrorText(output.error()));

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/midi/midiresult.h"

namespace qv::midi {

// The output number that opens the preferred output (the built-in synthesizer when there is
// one).
inline constexpr std::uint32_t kMidiMapper = 0xFFFFFFFF;
// The name the device lists give it.
inline constexpr const char* kMidiMapperName = "MIDI Mapper";

// What an output device is, as the device lists report it.
enum class OutputTechnology : std::uint16_t {
  MidiPort = 1,
  Synthesizer = 2,
  SquareWaveSynthesizer = 3,
  FmSynthesizer = 4,
  Mapper = 5,
};

struct OutputCapabilities {
  std::string name;
  std::uint16_t technology = 0;  // an OutputTechnology value, or any number a driver reports
  bool operator==(const OutputCapabilities&) const = default;
};

struct InputCapabilities {
  std::string name;
  bool operator==(const InputCapabilities&) const = default;
};

// What an input reports to its callback; the numbers are the documented message numbers.
enum class InputEvent : std::uint32_t {
  Open = 0x3C1,
  Close = 0x3C2,
  Data = 0x3C3,
};

// Called with the event, the packed short message (Data only, else 0) and the time in
// milliseconds since the input was started. Open is reported on the opening thread, Close on
// the thread that closes the input, Data on the input's own thread; the callback must not
// close the input it is called for.
using InputCallback =
    std::function<void(InputEvent event, std::uint32_t message, std::uint32_t timeMs)>;

// An open output device; destroying it closes the device. Any one thread at a time.
class IMidiOutput {
 public:
  virtual ~IMidiOutput() = default;
  // A short message packed as ShortMessage::Pack makes it.
  virtual MidiResult SendShort(std::uint32_t message) = 0;
  // A complete system-exclusive message, F0 first and F7 last.
  virtual MidiResult SendLong(std::span<const std::uint8_t> message) = 0;
  // Turns every sounding note off.
  virtual MidiResult Reset() = 0;
};

// An open input device; destroying it reports Close to the callback, then closes the device.
class IMidiInput {
 public:
  virtual ~IMidiInput() = default;
  // Data is reported only between Start and Stop; Start sets the time back to 0.
  virtual MidiResult Start() = 0;
  virtual MidiResult Stop() = 0;
};

// The devices of the system. Counts and capabilities are asked afresh on every call; any thread.
class IMidiSystem {
 public:
  virtual ~IMidiSystem() = default;
  [[nodiscard]] virtual std::uint32_t OutputCount() const = 0;
  [[nodiscard]] virtual std::uint32_t InputCount() const = 0;
  // Capabilities of output 0..count-1 or of kMidiMapper; BadDeviceId for any other number.
  [[nodiscard]] virtual std::expected<OutputCapabilities, MidiFailure> GetOutputCapabilities(
      std::uint32_t number) const = 0;
  [[nodiscard]] virtual std::expected<InputCapabilities, MidiFailure> GetInputCapabilities(
      std::uint32_t number) const = 0;
  [[nodiscard]] virtual std::expected<std::unique_ptr<IMidiOutput>, MidiFailure> OpenOutput(
      std::uint32_t number) = 0;
  [[nodiscard]] virtual std::expected<std::unique_ptr<IMidiInput>, MidiFailure> OpenInput(
      std::uint32_t number, InputCallback callback) = 0;
  // Makes ahead, in the background, what opening the output will take long for; nothing for
  // a device that opens quickly.
  virtual void PrepareOutput(std::uint32_t /*number*/) {}
};

}  // namespace qv::midi
