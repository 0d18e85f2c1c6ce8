#pragma once
// A scripted MIDI system for tests: devices with the names and technologies a test gives,
// every message sent recorded with its device number, input injected by the test with the time
// it claims, and failures forced per device number. Thread-safe; open devices may outlive it.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/midi/imidisystem.h"

namespace qv::midi {

class FakeMidiSystem final : public IMidiSystem {
 public:
  enum class SentKind { Short, Long, Reset };
  struct Sent {
    std::uint32_t device{};  // the number the output was opened with
    SentKind kind{};
    std::uint32_t message{};          // Short only
    std::vector<std::uint8_t> bytes;  // Long only
    bool operator==(const Sent&) const = default;
  };

  FakeMidiSystem(std::vector<OutputCapabilities> outputs, std::vector<InputCapabilities> inputs);
  FakeMidiSystem();
  ~FakeMidiSystem() override;

  void SetOutputs(std::vector<OutputCapabilities> outputs);
  void SetInputs(std::vector<InputCapabilities> inputs);
  // Opening that output or input number fails with result (and its cause) from now on.
  void FailOpen(std::uint32_t number, MidiFailure result);
  // Every send of an open output answers result (and is still recorded).
  void FailSends(MidiResult result);
  // Delivers a short message to every started input opened with that number, on this thread.
  void InjectInput(std::uint32_t number, std::uint32_t message, std::uint32_t timeMs);

  [[nodiscard]] std::vector<Sent> SentMessages() const;
  [[nodiscard]] std::vector<std::uint32_t> SentShortMessages() const;
  // Devices of that number open now, and opened in all.
  [[nodiscard]] int OpenOutputs(std::uint32_t number) const;
  [[nodiscard]] int OutputsOpened(std::uint32_t number) const;
  [[nodiscard]] int OpenInputs(std::uint32_t number) const;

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

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace qv::midi
