#pragma once
// A stateless allocator that takes single objects from the shared BlockPool of their size and
// arrays from operator new: for containers and shared pointers whose elements come by the
// hundred thousand. With kArrayBytes, arrays of up to that many bytes come from the pool of
// blocks of that size instead: a std::deque's chunks (512 bytes) then cost neither an
// allocator header nor a search of the heap. Equal for every type, so containers swap and move
// their nodes freely.

#include <cstddef>
#include <new>

#include "qvcore/foundation/blockpool.h"

namespace qv {

template <typename T, std::size_t kArrayBytes = 0>
class PoolAllocator {
 public:
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = PoolAllocator<U, kArrayBytes>;
  };

  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U, kArrayBytes>& /*other*/) noexcept {}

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
  bool operator==(const PoolAllocator<U, kArrayBytes>& /*other*/) const noexcept {
    return true;
  }

 private:
  static_assert(kArrayBytes == 0 || alignof(T) <= alignof(std::max_align_t));

  [[nodiscard]] static bool Pooled(std::size_t count) noexcept {
    if constexpr (kArrayBytes == 0) {
      return count == 1;
    } else {
      return count <= kArrayBytes / sizeof(T);
    }
  }
  [[nodiscard]] static BlockPool& Pool() {
    if constexpr (kArrayBytes == 0) {
      return BlockPool::Shared<sizeof(T), alignof(T)>();
    } else {
      return BlockPool::Shared<kArrayBytes, alignof(std::max_align_t)>();
    }
  }
};

// The size of a std::deque's chunk of small elements.
inline constexpr std::size_t kDequeChunkBytes = 512;

}  // namespace qv
