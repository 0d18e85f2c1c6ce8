#pragma once
// A count of the changes to where objects stand (their stave, or a tick set without moving
// them in their list) that leave their lists as they are: an index built over a list is
// stale when the list changed or this count moved. The marks that lay out bars and systems
// (GlobalsIndex's kinds) are counted apart as well: an index that reads where those alone
// stand stays while notes move. The last objects moved are kept too, so that an index may
// see whether any of its own moved. Any thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace qv {

class IPersistable;

inline std::atomic<std::uint64_t> placementChangeCount{0};
inline std::atomic<std::uint64_t> markPlacementChangeCount{0};

// The objects of the last placement changes, by the count of their change.
class MovedObjects {
 public:
  void Count(const IPersistable* object) {
    const std::scoped_lock lock(mutex_);
    const std::uint64_t change = placementChangeCount.fetch_add(1, std::memory_order_relaxed) + 1;
    moved_[change % kKept] = object;
  }
  // Whether any object moved after the count `since` satisfies pred; nothing when they are
  // no longer all kept.
  template <typename Pred>
  [[nodiscard]] std::optional<bool> AnySince(std::uint64_t since, Pred pred) {
    const std::scoped_lock lock(mutex_);
    const std::uint64_t now = placementChangeCount.load(std::memory_order_relaxed);
    if (now - since > kKept) return std::nullopt;
    for (std::uint64_t change = since + 1; change <= now; ++change) {
      if (pred(moved_[change % kKept])) return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::mutex mutex_;
  std::array<const IPersistable*, kKept> moved_{};
};

inline MovedObjects movedObjects;

inline void CountPlacementChange(const IPersistable* object, bool ofMark) {
  movedObjects.Count(object);
  if (ofMark) markPlacementChangeCount.fetch_add(1, std::memory_order_relaxed);
}

[[nodiscard]] inline std::uint64_t PlacementChanges() {
  return placementChangeCount.load(std::memory_order_relaxed);
}

// The changes to where a mark that lays out bars and systems stands.
[[nodiscard]] inline std::uint64_t MarkPlacementChanges() {
  return markPlacementChangeCount.load(std::memory_order_relaxed);
}

}  // namespace qv
