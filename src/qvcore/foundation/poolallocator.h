#pragma once
// A stateless allocator that takes single objects from the shared BlockPool of their size and
// arrays from operator new: for containers and shared pointers whose elements come by the
// hundred thousand. Equal for every type, so containers swap and move their nodes freely.

#include <cstddef>
#include <new>

#include "qvcore/foundation/blockpool.h"

namespace qv {

template <typename T>
class PoolAllocator {
 public:
  using value_type = T;

  PoolAllocator() noexcept = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {}

  [[nodiscard]] T* allocate(std::size_t count) {
    if (count == 1) return static_cast<T*>(Pool().Allocate());
    return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    if (count == 1) {
      Pool().Free(block);
    } else {
      ::operator delete (block, std::align_val_t{alignof(T)});
    }
  }

  template <typename U>
  bool operator==(const PoolAllocator<U>& /*other*/) const noexcept {
    return true;
  }

 private:
  [[nodiscard]] static BlockPool& Pool() { return BlockPool::Shared<sizeof(T), alignof(T)>(); }
};

}  // namespace qv
