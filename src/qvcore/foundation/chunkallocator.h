#pragma once
// A stateless allocator that takes arrays of up to kChunkBytes from the shared BlockPool of
// that size and larger ones from operator new: for a std::deque that grows by the hundred
// thousand elements, whose fixed chunks then cost neither an allocator header nor a search of
// the heap. Equal for every type, so containers swap and move their chunks freely.

#include <cstddef>
#include <new>

#include "qvcore/foundation/blockpool.h"

namespace qv {

template <typename T>
class ChunkAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));

 public:
  using value_type = T;
  // A std::deque's chunk of small elements fills this many bytes.
  static constexpr std::size_t kChunkBytes = 512;

  ChunkAllocator() noexcept = default;
  template <typename U>
  ChunkAllocator(const ChunkAllocator<U>& /*other*/) noexcept {}

  [[nodiscard]] T* allocate(std::size_t count) {
    if (Pooled(count)) return static_cast<T*>(Pool().Allocate());
    return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    if (Pooled(count)) {
      Pool().Free(block);
    } else {
      ::operator delete (block, std::align_val_t{alignof(T)});
    }
  }

  template <typename U>
  bool operator==(const ChunkAllocator<U>& /*other*/) const noexcept {
    return true;
  }

 private:
  [[nodiscard]] static bool Pooled(std::size_t count) noexcept {
    return count <= kChunkBytes / sizeof(T);
  }
  [[nodiscard]] static BlockPool& Pool() {
    return BlockPool::Shared<kChunkBytes, alignof(std::max_align_t)>();
  }
};

}  // namespace qv
