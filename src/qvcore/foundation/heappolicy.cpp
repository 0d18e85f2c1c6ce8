#include "qvcore/foundation/heappolicy.h"

#include <malloc.h>

#include "qvcore/foundation/blockpool.h"

namespace qv {

void KeepFreedHeapForReuse() {
  // The largest threshold the allocator would reach by itself on a 64-bit system.
  constexpr int kSeparateMappingBytes = 32 << 20;
  constexpr int kKeptFreeBytes = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kSeparateMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
  BlockPool::KeepSpareSlabs(kKeptFreeBytes);
}

}  // namespace qv
