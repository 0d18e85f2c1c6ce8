#pragma once
// Stops a job that grows the process (a file import) before it takes more memory than the
// machine has free: past its room the job's next check throws std::bad_alloc, which the job
// reports as it reports memory running out, long before the system would start swapping.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qv {

class MemoryGuard {
 public:
  // The room is what the system has available now, less a reserve for everything else.
  MemoryGuard();
  // A room of its own size (a caller that knows its share).
  explicit MemoryGuard(std::size_t room);

  // Counts units of work (notes made); every few thousand of them compares the process's
  // growth since construction with the room and throws std::bad_alloc past it.
  void Count(std::uint64_t units = 1);

  // Whether bytes more than the process has now lie within the room.
  [[nodiscard]] bool Affords(std::size_t bytes) const { return bytes <= room_; }

  // The memory the system can give without swapping ("MemAvailable"), in bytes.
  [[nodiscard]] static std::optional<std::size_t> AvailableBytes();
  // The process's resident memory, in bytes; 0 when unknown.
  [[nodiscard]] static std::size_t ResidentBytes();

 private:
  [[nodiscard]] static std::size_t RoomAvailable();

  std::size_t startResident_;
  std::size_t room_;
  std::uint64_t sinceCheck_ = 0;
};

}  // namespace qv
