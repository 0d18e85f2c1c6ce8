#pragma once
// A count of the changes to where objects stand (their stave, or a tick set without moving
// them in their list) that leave their lists as they are: an index built over a list is
// stale when the list changed or this count moved. Any thread.

#include <atomic>
#include <cstdint>

namespace qv {

inline std::atomic<std::uint64_t> placementChangeCount{0};

inline void CountPlacementChange() { placementChangeCount.fetch_add(1, std::memory_order_relaxed); }

[[nodiscard]] inline std::uint64_t PlacementChanges() {
  return placementChangeCount.load(std::memory_order_relaxed);
}

}  // namespace qv
