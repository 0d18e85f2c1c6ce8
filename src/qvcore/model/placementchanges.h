#pragma once
// A count of the changes to where objects stand (their stave, or a tick set without moving
// them in their list) that leave their lists as they are: an index built over a list is
// stale when the list changed or this count moved. The marks that lay out bars and systems
// (GlobalsIndex's kinds) are counted apart as well: an index that reads where those alone
// stand stays while notes move. The last objects moved are kept too, so that an index may
// see whether any of its own moved. Any thread.

#include <atomic>
#include <cstdint>

#include "qvcore/model/movedobjects.h"

namespace qv {

inline std::atomic<std::uint64_t> markPlacementChangeCount{0};

inline void CountPlacementChange(const IPersistable* object, bool ofMark) {
  movedObjects.Count(object);
  if (ofMark) markPlacementChangeCount.fetch_add(1, std::memory_order_relaxed);
}

[[nodiscard]] inline std::uint64_t PlacementChanges() { return movedObjects.Changes(); }

// The changes to where a mark that lays out bars and systems stands.
[[nodiscard]] inline std::uint64_t MarkPlacementChanges() {
  return markPlacementChangeCount.load(std::memory_order_relaxed);
}

}  // namespace qv
