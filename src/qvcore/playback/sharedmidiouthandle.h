#pragma once
// Shared owner of one open MIDI output, made by the device manager and held through
// std::shared_ptr by everyone who plays on the device; the device closes when the last owner
// lets go, on whichever thread that is.

#include <cstdint>
#include <memory>

#include "platform/midi/imidisystem.h"

namespace qv::play {

class SharedMidiOutHandle {
 public:
  SharedMidiOutHandle(std::uint32_t number, std::unique_ptr<midi::IMidiOutput> output);
  ~SharedMidiOutHandle();
  SharedMidiOutHandle(const SharedMidiOutHandle&) = delete;
  SharedMidiOutHandle& operator=(const SharedMidiOutHandle&) = delete;

  // The open device. Its calls are serialised, so several threads may play on it at once.
  [[nodiscard]] midi::IMidiOutput& Device() const;
  [[nodiscard]] std::uint32_t Number() const { return number_; }

 private:
  std::uint32_t number_;
  std::unique_ptr<midi::IMidiOutput> device_;
};

}  // namespace qv::play
