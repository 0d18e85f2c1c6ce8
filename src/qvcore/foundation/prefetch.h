#pragma once
// Asks the processor to fetch the memory at an address into its cache, so that a read or
// write of it a little later need not wait. GCC counts a prefetch as no effect at all: a
// function doing nothing else would be taken for one without effects and its calls dropped.
// The empty volatile statement beside it is an effect that keeps them.

#include <cstddef>

namespace qv {

inline void Prefetch(const void* address) noexcept {
  __builtin_prefetch(address);
  asm volatile("" : : "r"(address));
}

inline void PrefetchForWrite(const void* address) noexcept {
  __builtin_prefetch(address, 1);
  asm volatile("" : : "r"(address));
}

// A walk of objects that lie far apart fetches ahead in two steps: an object first, then, once
// its class or id can be read, its place in an index.
inline constexpr std::size_t kPlaceAhead = 8;
inline constexpr std::size_t kObjectAhead = 2 * kPlaceAhead;

// At position `current` of a walk that ends before `end`: fetchObject and fetchPlace are given
// the positions whose object and place to fetch.
template <typename FetchObject, typename FetchPlace>
void FetchAhead(std::size_t current, std::size_t end, FetchObject fetchObject,
                FetchPlace fetchPlace) {
  if (current + kObjectAhead < end) fetchObject(current + kObjectAhead);
  if (current + kPlaceAhead < end) fetchPlace(current + kPlaceAhead);
}

}  // namespace qv
