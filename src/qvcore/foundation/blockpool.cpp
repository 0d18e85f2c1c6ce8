#include "qvcore/foundation/blockpool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_BLOCK_POOL_LEAK_ROOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_BLOCK_POOL_LEAK_ROOTS 1
#endif
#endif
#ifdef QV_BLOCK_POOL_LEAK_ROOTS
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define QV_BLOCK_POOL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define QV_BLOCK_POOL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define QV_BLOCK_POOL_POISON(block, size) ((void)(block), (void)(size))
#define QV_BLOCK_POOL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace qv {

namespace {

// One huge page: the slab is mapped aligned to it, so that the kernel can back it with one.
constexpr std::size_t kBlockPoolSlabBytes = std::size_t{2} << 20;

// A mapping of kBlockPoolSlabBytes aligned to its size: twice as much is mapped and the ends
// that stick out are given back. Backed by a huge page only when asked: the first huge page
// costs its whole size in zeroed memory, however few blocks a small song takes from it.
void* MapBlockPoolSlab(bool asHugePage) {
  void* mapped = mmap(nullptr, 2 * kBlockPoolSlabBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::byte*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::size_t head =
      (kBlockPoolSlabBytes - address % kBlockPoolSlabBytes) % kBlockPoolSlabBytes;
  if (head > 0) munmap(start, head);
  munmap(start + head + kBlockPoolSlabBytes, kBlockPoolSlabBytes - head);
  void* slab = start + head;
#ifdef MADV_HUGEPAGE
  // Advice only: without huge pages the slab still works, one page fault a page.
  if (asHugePage) (void)madvise(slab, kBlockPoolSlabBytes, MADV_HUGEPAGE);
#else
  (void)asHugePage;
#endif
#ifdef QV_BLOCK_POOL_LEAK_ROOTS
  // The leak checker scans only its own heap: the blocks of a slab hold the only pointers to
  // much of it (a note's extras), which would all count as leaked while the block lives.
  __lsan_register_root_region(slab, kBlockPoolSlabBytes);
#endif
  return slab;
}

void UnmapBlockPoolSlab(void* slab) noexcept {
#ifdef QV_BLOCK_POOL_LEAK_ROOTS
  __lsan_unregister_root_region(slab, kBlockPoolSlabBytes);
#endif
  QV_BLOCK_POOL_UNPOISON(slab, kBlockPoolSlabBytes);
  munmap(slab, kBlockPoolSlabBytes);
}

std::size_t RoundUp(std::size_t size, std::size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

}  // namespace

std::atomic<std::size_t> BlockPool::bytesInUse_{0};
std::atomic<std::size_t> BlockPool::spareBudget_{0};
std::atomic<std::size_t> BlockPool::spareBytes_{0};

BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment)
    : blockSize_(RoundUp(std::max(blockSize, sizeof(FreeBlock)), alignment)),
      firstBlock_(RoundUp(sizeof(Slab), alignment)) {}

BlockPool::~BlockPool() {
  while (withRoom_ != nullptr) {
    Slab* slab = withRoom_;
    UnlinkWithRoom(slab);
    UnmapBlockPoolSlab(slab);
  }
  if (empty_ != nullptr) UnmapBlockPoolSlab(empty_);
  while (spare_ != nullptr) {
    Slab* slab = spare_;
    spare_ = slab->next;
    spareBytes_.fetch_sub(kBlockPoolSlabBytes, std::memory_order_relaxed);
    UnmapBlockPoolSlab(slab);
  }
}

std::size_t BlockPool::BytesInUse() noexcept { return bytesInUse_.load(std::memory_order_relaxed); }

void BlockPool::KeepSpareSlabs(std::size_t bytes) noexcept {
  spareBudget_.store(bytes, std::memory_order_relaxed);
}

std::size_t BlockPool::SpareBytes() noexcept { return spareBytes_.load(std::memory_order_relaxed); }

// Counts one more spare slab when the budget has room for it.
bool BlockPool::ReserveSpare() noexcept {
  std::size_t kept = spareBytes_.load(std::memory_order_relaxed);
  do {
    const std::size_t budget = spareBudget_.load(std::memory_order_relaxed);
    if (budget < kBlockPoolSlabBytes || kept > budget - kBlockPoolSlabBytes) return false;
  } while (!spareBytes_.compare_exchange_weak(kept, kept + kBlockPoolSlabBytes,
                                              std::memory_order_relaxed));
  return true;
}

void* BlockPool::Allocate() {
  const std::scoped_lock lock(mutex_);
  if (withRoom_ == nullptr) LinkWithRoom(NewSlab());
  Slab* slab = withRoom_;
  void* block = nullptr;
  if (slab->free != nullptr) {
    block = slab->free;
    QV_BLOCK_POOL_UNPOISON(block, blockSize_);
    slab->free = slab->free->next;
  } else {
    block = slab->unused;
    slab->unused += blockSize_;
    QV_BLOCK_POOL_UNPOISON(block, blockSize_);
  }
  ++slab->live;
  if (IsFull(*slab)) UnlinkWithRoom(slab);
  bytesInUse_.fetch_add(blockSize_, std::memory_order_relaxed);
  return block;
}

void BlockPool::Free(void* block) noexcept {
  if (block == nullptr) return;
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  auto* slab = reinterpret_cast<Slab*>(address - address % kBlockPoolSlabBytes);
  const std::scoped_lock lock(mutex_);
  slab->free = new (block) FreeBlock{slab->free};
  // A block touched after it came back is reported as the heap's own blocks are.
  QV_BLOCK_POOL_POISON(block, blockSize_);
  --slab->live;
  bytesInUse_.fetch_sub(blockSize_, std::memory_order_relaxed);
  if (!slab->hasRoom) LinkWithRoom(slab);
  if (slab->live == 0) Release(slab);
}

BlockPool::Slab* BlockPool::NewSlab() {
  void* memory = nullptr;
  if (empty_ != nullptr) {
    memory = empty_;
    empty_ = nullptr;
  } else if (spare_ != nullptr) {
    memory = spare_;
    spare_ = spare_->next;
    spareBytes_.fetch_sub(kBlockPoolSlabBytes, std::memory_order_relaxed);
  } else {
    memory = MapBlockPoolSlab(mappedASlab_);
    mappedASlab_ = true;
  }
  auto* slab = new (memory) Slab{};
  slab->unused = static_cast<std::byte*>(memory) + firstBlock_;
  return slab;
}

bool BlockPool::IsFull(const Slab& slab) const {
  const auto* end = reinterpret_cast<const std::byte*>(&slab) + kBlockPoolSlabBytes;
  return slab.free == nullptr && static_cast<std::size_t>(end - slab.unused) < blockSize_;
}

void BlockPool::LinkWithRoom(Slab* slab) noexcept {
  slab->previous = nullptr;
  slab->next = withRoom_;
  if (withRoom_ != nullptr) withRoom_->previous = slab;
  withRoom_ = slab;
  slab->hasRoom = true;
}

void BlockPool::UnlinkWithRoom(Slab* slab) noexcept {
  if (slab->previous != nullptr) slab->previous->next = slab->next;
  if (slab->next != nullptr) slab->next->previous = slab->previous;
  if (withRoom_ == slab) withRoom_ = slab->next;
  slab->previous = nullptr;
  slab->next = nullptr;
  slab->hasRoom = false;
}

// An empty slab: kept when none is or the spare budget has room, else given back.
void BlockPool::Release(Slab* slab) noexcept {
  UnlinkWithRoom(slab);
  if (empty_ == nullptr) {
    empty_ = slab;
  } else if (ReserveSpare()) {
    slab->next = spare_;
    spare_ = slab;
  } else {
    UnmapBlockPoolSlab(slab);
  }
}

}  // namespace qv
