#pragma once
// Asks the processor to fetch the memory at an address into its cache, so that a read or
// write of it a little later need not wait. GCC counts a prefetch as no effect at all: a
// function doing nothing else would be taken for one without effects and its calls dropped.
// The empty volatile statement beside it is an effect that keeps them.

namespace qv {

inline void Prefetch(const void* address) noexcept {
  __builtin_prefetch(address);
  asm volatile("" : : "r"(address));
}

inline void PrefetchForWrite(const void* address) noexcept {
  __builtin_prefetch(address, 1);
  asm volatile("" : : "r"(address));
}

}  // namespace qv
