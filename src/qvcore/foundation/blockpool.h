#pragma once
// A thread-safe store of equal-sized blocks for objects that come by the hundred thousand (a
// song's notes and its list nodes): blocks are cut from large slabs, so a block costs its own
// size and no allocator header, and slabs after a pool's first are mapped as huge pages where
// the system allows, so filling them takes few page faults. A slab whose blocks are all free again
// goes back to the system (one empty slab is kept for the next allocation, and more while the pools
// together keep fewer spare bytes than KeepSpareSlabs allows).

#include <atomic>
#include <cstddef>
#include <mutex>

namespace qv {

class BlockPool {
 public:
  // Blocks of at least blockSize bytes, aligned to alignment (a power of two up to 4096).
  BlockPool(std::size_t blockSize, std::size_t alignment);
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool();

  [[nodiscard]] void* Allocate();
  // A block of this pool; null is ignored.
  void Free(void* block) noexcept;

  // The one pool of the size and alignment, never destroyed: blocks may be freed by objects
  // that outlive every other static.
  template <std::size_t Size, std::size_t Alignment>
  [[nodiscard]] static BlockPool& Shared() {
    static BlockPool* const pool = new BlockPool(Size, Alignment);
    return *pool;
  }

  // The bytes of the blocks all pools have handed out and not yet taken back.
  [[nodiscard]] static std::size_t BytesInUse() noexcept;

  // Empty slabs beyond each pool's one are kept for reuse, not given back, while all pools
  // together keep at most this many bytes of them (none at first; the program's heap policy
  // sets it at start-up): songs read one after another then fill memory already mapped, as
  // small songs do with the one slab kept.
  static void KeepSpareSlabs(std::size_t bytes) noexcept;
  // The bytes of the empty slabs kept beyond each pool's one.
  [[nodiscard]] static std::size_t SpareBytes() noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  // At the start of every slab; the slab of a block is found by rounding its address down.
  struct Slab {
    FreeBlock* free = nullptr;
    std::byte* unused = nullptr;  // blocks from here to the end were never handed out
    std::size_t live = 0;
    Slab* previous = nullptr;  // among the slabs with room
    Slab* next = nullptr;
    bool hasRoom = false;
  };

  [[nodiscard]] Slab* NewSlab();
  [[nodiscard]] bool IsFull(const Slab& slab) const;
  void LinkWithRoom(Slab* slab) noexcept;
  void UnlinkWithRoom(Slab* slab) noexcept;
  void Release(Slab* slab) noexcept;
  [[nodiscard]] static bool ReserveSpare() noexcept;

  std::mutex mutex_;
  std::size_t blockSize_;
  std::size_t firstBlock_;  // offset of a slab's first block
  Slab* withRoom_ = nullptr;
  Slab* empty_ = nullptr;     // the one empty slab kept
  Slab* spare_ = nullptr;     // more empty slabs kept, linked by next
  bool mappedASlab_ = false;  // the first slab is of small pages, the later ones huge
  static std::atomic<std::size_t> bytesInUse_;
  static std::atomic<std::size_t> spareBudget_;
  static std::atomic<std::size_t> spareBytes_;
};

}  // namespace qv
