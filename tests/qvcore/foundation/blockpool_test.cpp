#include "qvcore/foundation/blockpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "qvcore/foundation/heappolicy.h"
#include "qvcore/foundation/poolallocator.h"

namespace qv {
namespace {

// More blocks than one slab holds, so that slabs are added and given back.
constexpr std::size_t kBlockPoolTestBlocks = 100000;

TEST(BlockPoolTest, BlocksAreDistinctAlignedAndComeBackWhenFreed) {
  BlockPool pool(56, 8);
  const std::size_t before = BlockPool::BytesInUse();
  std::vector<void*> blocks;
  std::set<std::uintptr_t> addresses;
  for (std::size_t i = 0; i < kBlockPoolTestBlocks; ++i) {
    void* block = pool.Allocate();
    std::memset(block, 0xA5, 56);
    blocks.push_back(block);
    addresses.insert(reinterpret_cast<std::uintptr_t>(block));
  }
  EXPECT_EQ(addresses.size(), kBlockPoolTestBlocks);
  for (const std::uintptr_t address : addresses) ASSERT_EQ(address % 8, 0U);
  // No two blocks overlap.
  for (auto it = std::next(addresses.begin()); it != addresses.end(); ++it) {
    ASSERT_GE(*it - *std::prev(it), 56U);
  }
  EXPECT_EQ(BlockPool::BytesInUse() - before, kBlockPoolTestBlocks * 56);

  // Every other block freed and taken again: the pool hands out the freed places.
  for (std::size_t i = 0; i < blocks.size(); i += 2) pool.Free(blocks[i]);
  for (std::size_t i = 0; i < blocks.size(); i += 2) {
    blocks[i] = pool.Allocate();
    ASSERT_TRUE(addresses.contains(reinterpret_cast<std::uintptr_t>(blocks[i])));
  }
  for (void* block : blocks) pool.Free(block);
  pool.Free(nullptr);
  EXPECT_EQ(BlockPool::BytesInUse(), before);
  // The empty slabs were let go or kept: the pool still works.
  void* again = pool.Allocate();
  EXPECT_NE(again, nullptr);
  pool.Free(again);
}

// Blocks of a quarter slab less a little: four to a slab, three slabs for twelve.
constexpr std::size_t kQuarterSlabBlock = (std::size_t{2} << 20) / 4 - 4096;

// Takes twelve quarter-slab blocks and frees them again; the slabs they came from.
std::set<std::uintptr_t> FillAndEmpty(BlockPool& pool) {
  std::vector<void*> blocks;
  for (int i = 0; i < 12; ++i) blocks.push_back(pool.Allocate());
  std::set<std::uintptr_t> slabs;
  for (void* block : blocks) slabs.insert(reinterpret_cast<std::uintptr_t>(block) >> 21);
  for (void* block : blocks) pool.Free(block);
  return slabs;
}

TEST(BlockPoolTest, EmptySlabsAreKeptForReuseWithinTheSpareBudget) {
  const std::size_t spareBefore = BlockPool::SpareBytes();
  {
    BlockPool pool(kQuarterSlabBlock, 8);
    const auto slabs = FillAndEmpty(pool);
    ASSERT_GE(slabs.size(), 3U);
    // Only the one empty slab is kept by default: the others went back.
    EXPECT_EQ(BlockPool::SpareBytes(), spareBefore);
  }
  BlockPool::KeepSpareSlabs(std::size_t{4} << 20);
  {
    BlockPool pool(kQuarterSlabBlock, 8);
    const auto slabs = FillAndEmpty(pool);
    // One kept as the empty slab, two as spares within the budget of two slabs.
    EXPECT_EQ(BlockPool::SpareBytes() - spareBefore, std::size_t{4} << 20);
    // Filled again, the pool takes the kept slabs before it maps new ones.
    EXPECT_EQ(FillAndEmpty(pool), slabs);
  }
  BlockPool::KeepSpareSlabs(0);
  // A destroyed pool gives its spare slabs back.
  EXPECT_EQ(BlockPool::SpareBytes(), spareBefore);
}

// The program's heap policy keeps a closed song's emptied slabs for the next one, as it keeps
// the heap's freed memory.
TEST(HeapPolicyTest, EmptiedPoolSlabsAreKeptForTheNextSong) {
  const std::size_t spareBefore = BlockPool::SpareBytes();
  KeepFreedHeapForReuse();
  {
    BlockPool pool(kQuarterSlabBlock, 8);
    ASSERT_GE(FillAndEmpty(pool).size(), 3U);
    EXPECT_EQ(BlockPool::SpareBytes() - spareBefore, std::size_t{4} << 20);
  }
  BlockPool::KeepSpareSlabs(0);
}

TEST(BlockPoolTest, ThreadsShareAPoolWithoutHandingOutABlockTwice) {
  BlockPool pool(24, 8);
  const std::size_t before = BlockPool::BytesInUse();
  constexpr int kThreads = 4;
  std::vector<std::vector<void*>> held(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pool, &mine = held[t]] {
      for (int round = 0; round < 20000; ++round) {
        mine.push_back(pool.Allocate());
        if (round % 3 == 0) {
          pool.Free(mine.back());
          mine.pop_back();
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<void*> all;
  std::size_t count = 0;
  for (const auto& mine : held) {
    all.insert(mine.begin(), mine.end());
    count += mine.size();
  }
  EXPECT_EQ(all.size(), count);
  for (const auto& mine : held) {
    for (void* block : mine) pool.Free(block);
  }
  EXPECT_EQ(BlockPool::BytesInUse(), before);
}

TEST(BlockPoolTest, PoolAllocatorTakesSingleObjectsFromThePoolAndArraysFromTheHeap) {
  const std::size_t before = BlockPool::BytesInUse();
  PoolAllocator<std::uint64_t> allocator;
  std::uint64_t* one = allocator.allocate(1);
  EXPECT_EQ(BlockPool::BytesInUse() - before, sizeof(std::uint64_t));
  std::uint64_t* many = allocator.allocate(1000);
  many[999] = 1;
  EXPECT_EQ(BlockPool::BytesInUse() - before, sizeof(std::uint64_t));
  allocator.deallocate(many, 1000);
  allocator.deallocate(one, 1);
  EXPECT_EQ(BlockPool::BytesInUse(), before);
  EXPECT_TRUE(allocator == PoolAllocator<int>{});
}

}  // namespace
}  // namespace qv
