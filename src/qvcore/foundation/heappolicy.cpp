/*
 * Tunes how much freed memory the process holds on to, and advises huge pages for the part of a
 * block that fills them.
 */
#include "qvcore/foundation/heappolicy.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

#include "qvcore/foundation/blockpool.h"

namespace qv {

void KeepFreedHeapForReuse() {
  // The largest threshold the allocator would reach by itself on a 64-bit system.
  constexpr int kSeparateMappingBytes = 32 << 20;
  constexpr int kKeptFreeBytes = 64 << 20;
  // Setting either threshold also stops glibc from adjusting both by itself.
  mallopt(M_MMAP_THRESHOLD, kSeparateMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
  BlockPool::KeepSpareSlabs(kKeptFreeBytes);
}

void AdviseHugePages(void* block, std::size_t bytes) noexcept {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  // Start rounds up and end rounds down, so a 5 MB block at address 1 MB is advised from 2 MB to 6
  // MB.
  const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
  const std::uintptr_t end = (start + bytes) / kHugePage * kHugePage;
  if (end <= first) return;
#ifdef MADV_HUGEPAGE
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

}  // namespace qv
