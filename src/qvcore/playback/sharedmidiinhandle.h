#pragma once
// Shared owner of one open MIDI input, made by the device manager. When the last owner lets
// go the input closes and reports Close to the callback it was opened with, on that thread.

#include <cstdint>
#include <memory>

#include "platform/midi/imidisystem.h"

namespace qv::play {

class SharedMidiInHandle {
 public:
  SharedMidiInHandle(std::uint32_t number, std::unique_ptr<midi::IMidiInput> input)
      : number_(number), device_(std::move(input)) {}

  [[nodiscard]] midi::IMidiInput& Device() const { return *device_; }
  [[nodiscard]] std::uint32_t Number() const { return number_; }

 private:
  std::uint32_t number_;
  std::unique_ptr<midi::IMidiInput> device_;
};

}  // namespace qv::play
