#pragma once
// How many MIDI input buffers recording queues and how large each is.

#include <fmt/format.h>

#include <string>

namespace qv {

struct RecordBufferSettings {
  int numberOfBuffers = 0;
  int sizeOfBuffers = 0;  // bytes

  // "noOfBuffers 2 sizeOfBuffer 10240"
  [[nodiscard]] std::string ToString() const {
    return fmt::format("noOfBuffers {} sizeOfBuffer {}", numberOfBuffers, sizeOfBuffers);
  }

  bool operator==(const RecordBufferSettings&) const = default;
};

}  // namespace qv
