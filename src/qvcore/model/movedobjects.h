#pragma once
// The count of the changes to where objects stand, with the objects of the last of them, so
// that an index kept over a list may see whether any object of its own moved since it was
// made. Any thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace qv {

class IPersistable;

// The objects of the last placement changes, by the count of their change.
class MovedObjects {
 public:
  void Count(const IPersistable* object) {
    const std::scoped_lock lock(mutex_);
    const std::uint64_t change = changes_.fetch_add(1, std::memory_order_relaxed) + 1;
    moved_[change % kKept] = object;
  }
  // How many objects were moved so far.
  [[nodiscard]] std::uint64_t Changes() const noexcept {
    return changes_.load(std::memory_order_relaxed);
  }
  // Whether any object moved after the count `since` satisfies pred; nothing when they are
  // no longer all kept.
  template <typename Pred>
  [[nodiscard]] std::optional<bool> AnySince(std::uint64_t since, Pred pred) {
    const std::scoped_lock lock(mutex_);
    const std::uint64_t now = Changes();
    if (now - since > kKept) return std::nullopt;
    for (std::uint64_t change = since + 1; change <= now; ++change) {
      if (pred(moved_[change % kKept])) return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::mutex mutex_;
  std::atomic<std::uint64_t> changes_{0};
  std::array<const IPersistable*, kKept> moved_{};
};

// The objects moved in the whole run.
inline MovedObjects movedObjects;

}  // namespace qv
