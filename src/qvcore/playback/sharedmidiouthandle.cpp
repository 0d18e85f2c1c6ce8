/*
 * Puts a lock in front of one MIDI output so that its owners can call it from several threads. The
 * handle wraps the device on construction, and Device() gives out only the wrapper, so no call
 * gets round the lock.
 */
#include "qvcore/playback/sharedmidiouthandle.h"

#include <mutex>

namespace qv::play {
namespace {

// Lets one call at a time reach the device it wraps.
class SerialisedOutput final : public midi::IMidiOutput {
 public:
  explicit SerialisedOutput(std::unique_ptr<midi::IMidiOutput> output)
      : output_(std::move(output)) {}

  midi::MidiResult SendShort(std::uint32_t message) override {
    const std::scoped_lock lock(mutex_);
    return output_->SendShort(message);
  }
  midi::MidiResult SendLong(std::span<const std::uint8_t> message) override {
    const std::scoped_lock lock(mutex_);
    return output_->SendLong(message);
  }
  midi::MidiResult Reset() override {
    const std::scoped_lock lock(mutex_);
    return output_->Reset();
  }

 private:
  // Held for one call, so a series of calls may interleave with another thread's. It is not
  // recursive: the device must not call back into this wrapper during a call.
  std::mutex mutex_;
  std::unique_ptr<midi::IMidiOutput> output_;
};

}  // namespace

SharedMidiOutHandle::SharedMidiOutHandle(std::uint32_t number,
                                         std::unique_ptr<midi::IMidiOutput> output)
    : number_(number), device_(std::make_unique<SerialisedOutput>(std::move(output))) {}

SharedMidiOutHandle::~SharedMidiOutHandle() = default;

midi::IMidiOutput& SharedMidiOutHandle::Device() const { return *device_; }

}  // namespace qv::play
