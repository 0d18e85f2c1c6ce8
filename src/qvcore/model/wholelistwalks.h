#pragma once
// A count of the objects read by the builds that go through a whole object list (its music
// objects listed afresh, an index built over all of them): work that grows with the song, not
// with an edit. A test reads it to see that an edit and the page after it do not pay for the
// whole song. Any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qv {

inline std::atomic<std::uint64_t> wholeListObjectsWalked{0};

inline void CountWholeListWalk(std::size_t objects) {
  wholeListObjectsWalked.fetch_add(objects, std::memory_order_relaxed);
}

[[nodiscard]] inline std::uint64_t WholeListObjectsWalked() {
  return wholeListObjectsWalked.load(std::memory_order_relaxed);
}

}  // namespace qv
