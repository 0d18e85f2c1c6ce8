/*
 * Bounds a job's growth using the figures Linux gives under /proc. Construction records the
 * resident size and the room; Count then measures growth against them at intervals, since each
 * measurement opens and parses a file.
 */
#include "qvcore/foundation/memoryguard.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <string>

namespace qv {

namespace {

constexpr std::uint64_t kUnitsBetweenChecks = 4096;
constexpr std::size_t kSmallestReserve = std::size_t{256} << 20;
constexpr std::size_t kReserveShare = 8;  // an eighth of what is available stays free

}  // namespace

MemoryGuard::MemoryGuard() : MemoryGuard(RoomAvailable()) {}

MemoryGuard::MemoryGuard(std::size_t room) : startResident_(ResidentBytes()), room_(room) {}

void MemoryGuard::Count(std::uint64_t units) {
  sinceCheck_ += units;
  if (sinceCheck_ < kUnitsBetweenChecks) return;
  sinceCheck_ = 0;
  const std::size_t resident = ResidentBytes();
  // The first test keeps the unsigned difference from wrapping when the process has shrunk. From
  // 100 MB with a room of 500 MB, 600 MB passes and anything above throws.
  if (resident > startResident_ && resident - startResident_ > room_) throw std::bad_alloc();
}

std::optional<std::size_t> MemoryGuard::AvailableBytes() {
  std::ifstream info("/proc/meminfo");
  for (std::string name; info >> name;) {
    std::size_t kilobytes = 0;
    if (!(info >> kilobytes)) return std::nullopt;
    if (name == "MemAvailable:") return kilobytes * 1024;
    info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

std::size_t MemoryGuard::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t MemoryGuard::RoomAvailable() {
  const auto available = AvailableBytes();
  // Without a figure the room is unlimited, so the job runs unguarded instead of failing.
  if (!available) return std::numeric_limits<std::size_t>::max();
  // With 16 GB available, 2 GB is reserved and 14 GB is room; with 1 GB the 256 MB minimum
  // applies, leaving 768 MB.
  const std::size_t reserve = std::max(kSmallestReserve, *available / kReserveShare);
  return *available > reserve ? *available - reserve : 0;
}

}  // namespace qv
