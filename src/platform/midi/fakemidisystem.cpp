/*
 * Plays the part of a MIDI system in memory. The system and the devices it opens share one State
 * through shared pointers: outputs append what they are sent to it, and inputs register an entry
 * there that InjectInput looks up by device number. One mutex guards that state, and input
 * callbacks run after it is released, so a callback may call back into the system. An input must
 * be started before injected messages reach it.
 */
#include "platform/midi/fakemidisystem.h"

#include <algorithm>

namespace qv::midi {

struct FakeMidiSystem::State {
  struct InputEntry {
    std::uint32_t number{};
    InputCallback callback;
    bool started = false;
  };

  // Guards the members below and the started flag of each entry. An entry's number and callback
  // are set before it is listed and stay unchanged, so the callback can be called without the
  // lock.
  mutable std::mutex mutex;
  std::vector<OutputCapabilities> outputs;
  std::vector<InputCapabilities> inputs;
  // Outputs and inputs share these numbers: a failure set for 1 applies to output 1 and to input
  // 1.
  std::map<std::uint32_t, MidiFailure> openFailures;
  MidiResult sendResult = MidiResult::NoError;
  std::vector<Sent> sent;
  // Goes down again on close, while outputsOpened only rises: two opens and one close of a number
  // leave 1 here and 2 there.
  std::map<std::uint32_t, int> openOutputs;
  std::map<std::uint32_t, int> outputsOpened;
  // One entry per open, so a number opened twice is listed twice and receives each injected
  // message twice once both are started.
  std::vector<std::shared_ptr<InputEntry>> openInputs;

  // The message is stored and the answer read under one lock, so the list has the order in which
  // sending threads got it.
  MidiResult Record(Sent message) {
    const std::scoped_lock lock(mutex);
    sent.push_back(std::move(message));
    return sendResult;
  }
};

namespace {

using State = FakeMidiSystem::State;

class FakeOutput final : public IMidiOutput {
 public:
  FakeOutput(std::shared_ptr<State> state, std::uint32_t number)
      : state_(std::move(state)), number_(number) {}
  ~FakeOutput() override {
    const std::scoped_lock lock(state_->mutex);
    // Matches the increment OpenOutput made for this number.
    --state_->openOutputs[number_];
  }
  FakeOutput(const FakeOutput&) = delete;
  FakeOutput& operator=(const FakeOutput&) = delete;

  MidiResult SendShort(std::uint32_t message) override {
    return state_->Record({number_, FakeMidiSystem::SentKind::Short, message, {}});
  }
  MidiResult SendLong(std::span<const std::uint8_t> message) override {
    return state_->Record(
        {number_, FakeMidiSystem::SentKind::Long, 0, {message.begin(), message.end()}});
  }
  MidiResult Reset() override {
    return state_->Record({number_, FakeMidiSystem::SentKind::Reset, 0, {}});
  }

 private:
  std::shared_ptr<State> state_;
  std::uint32_t number_;
};

class FakeInput final : public IMidiInput {
 public:
  FakeInput(std::shared_ptr<State> state, std::shared_ptr<State::InputEntry> entry)
      : state_(std::move(state)), entry_(std::move(entry)) {}
  ~FakeInput() override {
    {
      // The entry leaves the list before Close is reported, so an injection begun from the
      // callback no longer finds it. The inner block frees the mutex first, as it is not
      // recursive.
      const std::scoped_lock lock(state_->mutex);
      std::erase(state_->openInputs, entry_);
    }
    entry_->callback(InputEvent::Close, 0, 0);
  }
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  MidiResult Start() override { return SetStarted(true); }
  MidiResult Stop() override { return SetStarted(false); }

 private:
  MidiResult SetStarted(bool started) {
    // Locked because InjectInput reads the flag, perhaps on another thread.
    const std::scoped_lock lock(state_->mutex);
    entry_->started = started;
    return MidiResult::NoError;
  }

  std::shared_ptr<State> state_;
  std::shared_ptr<State::InputEntry> entry_;
};

}  // namespace

FakeMidiSystem::FakeMidiSystem(std::vector<OutputCapabilities> outputs,
                               std::vector<InputCapabilities> inputs)
    : state_(std::make_shared<State>()) {
  state_->outputs = std::move(outputs);
  state_->inputs = std::move(inputs);
}

FakeMidiSystem::FakeMidiSystem() : FakeMidiSystem({}, {}) {}

FakeMidiSystem::~FakeMidiSystem() = default;

void FakeMidiSystem::SetOutputs(std::vector<OutputCapabilities> outputs) {
  const std::scoped_lock lock(state_->mutex);
  state_->outputs = std::move(outputs);
}

void FakeMidiSystem::SetInputs(std::vector<InputCapabilities> inputs) {
  const std::scoped_lock lock(state_->mutex);
  state_->inputs = std::move(inputs);
}

void FakeMidiSystem::FailOpen(std::uint32_t number, MidiFailure result) {
  const std::scoped_lock lock(state_->mutex);
  // A second call for the same number replaces the earlier failure.
  state_->openFailures.insert_or_assign(number, std::move(result));
}

void FakeMidiSystem::FailSends(MidiResult result) {
  const std::scoped_lock lock(state_->mutex);
  // Outputs already open answer with this too, since they read it at each send; NoError makes
  // sends succeed again.
  state_->sendResult = result;
}

void FakeMidiSystem::InjectInput(std::uint32_t number, std::uint32_t message,
                                 std::uint32_t timeMs) {
  // Shared pointers, so an entry stays alive even if a callback closes its input during the loop
  // below.
  std::vector<std::shared_ptr<State::InputEntry>> receivers;
  {
    const std::scoped_lock lock(state_->mutex);
    std::ranges::copy_if(
        state_->openInputs, std::back_inserter(receivers),
        [number](const auto& entry) { return entry->number == number && entry->started; });
  }
  for (const auto& receiver : receivers) {
    receiver->callback(InputEvent::Data, message, timeMs);
  }
}

std::vector<FakeMidiSystem::Sent> FakeMidiSystem::SentMessages() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->sent;
}

std::vector<std::uint32_t> FakeMidiSystem::SentShortMessages() const {
  std::vector<std::uint32_t> messages;
  // Works on the copy SentMessages returns. That call takes the mutex itself, so holding it here
  // would deadlock.
  for (const Sent& sent : SentMessages()) {
    if (sent.kind == SentKind::Short) {
      messages.push_back(sent.message);
    }
  }
  return messages;
}

int FakeMidiSystem::OpenOutputs(std::uint32_t number) const {
  const std::scoped_lock lock(state_->mutex);
  // Uses find, as indexing the map would add an entry for a number never opened.
  const auto found = state_->openOutputs.find(number);
  return found == state_->openOutputs.end() ? 0 : found->second;
}

int FakeMidiSystem::OutputsOpened(std::uint32_t number) const {
  const std::scoped_lock lock(state_->mutex);
  const auto found = state_->outputsOpened.find(number);
  return found == state_->outputsOpened.end() ? 0 : found->second;
}

int FakeMidiSystem::OpenInputs(std::uint32_t number) const {
  const std::scoped_lock lock(state_->mutex);
  // Counts stopped inputs as well as started ones.
  return static_cast<int>(std::ranges::count(state_->openInputs, number,
                                             [](const auto& entry) { return entry->number; }));
}

std::uint32_t FakeMidiSystem::OutputCount() const {
  const std::scoped_lock lock(state_->mutex);
  return static_cast<std::uint32_t>(state_->outputs.size());
}

std::uint32_t FakeMidiSystem::InputCount() const {
  const std::scoped_lock lock(state_->mutex);
  return static_cast<std::uint32_t>(state_->inputs.size());
}

std::expected<OutputCapabilities, MidiFailure> FakeMidiSystem::GetOutputCapabilities(
    std::uint32_t number) const {
  const std::scoped_lock lock(state_->mutex);
  // The mapper's number is no index into outputs, so it is answered before the range check, even
  // when there are no outputs.
  if (number == kMidiMapper) {
    return OutputCapabilities{kMidiMapperName,
                              static_cast<std::uint16_t>(OutputTechnology::Mapper)};
  }
  if (number >= state_->outputs.size()) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  return state_->outputs[number];
}

std::expected<InputCapabilities, MidiFailure> FakeMidiSystem::GetInputCapabilities(
    std::uint32_t number) const {
  const std::scoped_lock lock(state_->mutex);
  if (number >= state_->inputs.size()) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  return state_->inputs[number];
}

std::expected<std::unique_ptr<IMidiOutput>, MidiFailure> FakeMidiSystem::OpenOutput(
    std::uint32_t number) {
  const std::scoped_lock lock(state_->mutex);
  // Looked up before the device itself, so a forced failure also wins for a number that has no
  // device.
  if (const auto failure = state_->openFailures.find(number);
      failure != state_->openFailures.end()) {
    return std::unexpected(failure->second);
  }
  // The mapper opens only if there is at least one output. With two outputs, 0, 1 and the mapper
  // open and 2 gives BadDeviceId.
  const bool exists =
      number < state_->outputs.size() || (number == kMidiMapper && !state_->outputs.empty());
  if (!exists) {
    return std::unexpected(MidiResult::BadDeviceId);
  }
  // The mapper is counted under its own number, not under that of a real output.
  ++state_->openOutputs[number];
  ++state_->outputsOpened[number];
  return std::make_unique<FakeOutput>(state_, number);
}

std::expected<std::unique_ptr<IMidiInput>, MidiFailure> FakeMidiSystem::OpenInput(
    std::uint32_t number, InputCallback callback) {
  auto entry = std::make_shared<State::InputEntry>();
  entry->number = number;
  entry->callback = std::move(callback);
  {
    const std::scoped_lock lock(state_->mutex);
    if (const auto failure = state_->openFailures.find(number);
        failure != state_->openFailures.end()) {
      // On either failure no FakeInput is made, so the callback hears neither Open nor Close.
      return std::unexpected(failure->second);
    }
    if (number >= state_->inputs.size()) {
      return std::unexpected(MidiResult::BadDeviceId);
    }
    state_->openInputs.push_back(entry);
  }
  // Reported outside the lock. The entry is already listed but not started, so no Data can arrive
  // before Start is called on the returned input.
  entry->callback(InputEvent::Open, 0, 0);
  return std::make_unique<FakeInput>(state_, std::move(entry));
}

}  // namespace qv::midi
