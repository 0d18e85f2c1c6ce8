/*
 * Checks that handles built from equal sets of object services share one record, and that the
 * record and the memory it links to go with the last handle. Integers owned by shared pointers
 * play the song and the tracks, since only their ownership matters here. Record counts are
 * compared with a baseline taken at the start of a test, so records held elsewhere do not upset
 * them.
 */
#include "qvcore/model/sharedobjectservices.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace qv::test {
namespace {

// Counts the blocks it gives back, so a test sees when a shared object's memory goes.
template <typename T>
struct FreeCountingAllocator {
  using value_type = T;
  explicit FreeCountingAllocator(int* frees) : frees(frees) {}
  // allocate_shared converts the allocator to one for its own block type, so the converted copy
  // has to carry the same counter.
  template <typename U>
  FreeCountingAllocator(const FreeCountingAllocator<U>& other) : frees(other.frees) {}
  T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, std::size_t count) {
    std::allocator<T>().deallocate(block, count);
    ++*frees;
  }
  bool operator==(const FreeCountingAllocator&) const = default;
  int* frees;
};

// A link to the owner's block standing in for a song, track or stave.
template <typename T>
std::weak_ptr<T> OwnerLinkTo(const std::shared_ptr<int>& owner) {
  // Shares the owner's counts but points to null, so lock() gives a null pointer even while the
  // owner lives; expired() is what tells whether it does. The temporary ends here and the weak
  // link stays.
  return std::shared_ptr<T>(owner, static_cast<T*>(nullptr));
}

ObjectServices ServicesLinkedToSong(const std::shared_ptr<int>& song) {
  ObjectServices services;
  services.song = OwnerLinkTo<ISong>(song);
  return services;
}

TEST(SharedObjectServicesTest, EqualServicesShareOneRecordThatGoesWithTheLastHandle) {
  const auto baseline = SharedObjectServices::RecordCount();
  const auto song = std::make_shared<int>();
  const auto track = std::make_shared<int>();
  const auto otherTrack = std::make_shared<int>();
  ObjectServices onTrack;
  onTrack.song = OwnerLinkTo<ISong>(song);
  onTrack.track = OwnerLinkTo<Track>(track);
  ObjectServices onOtherTrack = onTrack;
  onOtherTrack.track = OwnerLinkTo<Track>(otherTrack);
  {
    const SharedObjectServices first(onTrack);
    const SharedObjectServices second(onTrack);
    // Differs from the others in its track alone, which is enough for a record of its own.
    SharedObjectServices moved(onOtherTrack);
    EXPECT_EQ(&first.Get(), &second.Get());
    EXPECT_NE(&first.Get(), &moved.Get());
    EXPECT_EQ(SharedObjectServices::RecordCount(), baseline + 2);

    // Drops the last handle on the other track's record, so the count falls from 2 to 1 above the
    // baseline.
    moved = first;
    EXPECT_EQ(&moved.Get(), &first.Get());
    EXPECT_EQ(SharedObjectServices::RecordCount(), baseline + 1);
  }
  EXPECT_EQ(SharedObjectServices::RecordCount(), baseline);
}

TEST(SharedObjectServicesTest, AClosedSongsMemoryGoesWithItsLastObject) {
  int frees = 0;
  // The value and its counts sit in one block, which is given back only when the last weak link is
  // gone too.
  auto song = std::allocate_shared<int>(FreeCountingAllocator<int>(&frees));
  {
    auto object = std::make_unique<SharedObjectServices>(ServicesLinkedToSong(song));
    const SharedObjectServices copy(*object);
    song.reset();
    EXPECT_TRUE(copy.Get().song.expired());
    object.reset();
    EXPECT_EQ(frees, 0);  // the copy still links to the closed song
  }
  EXPECT_EQ(frees, 1);
}

TEST(SharedObjectServicesTest, HandlesMadeCopiedAndDroppedOnManyThreadsLeaveNoRecord) {
  const auto baseline = SharedObjectServices::RecordCount();
  const auto song = std::make_shared<int>();
  const std::vector<ObjectServices> sets{ServicesLinkedToSong(song), ObjectServices{}};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&sets, thread] {
      for (int round = 0; round < 20000; ++round) {
        // Odd threads switch to the other set on the assignment below and even ones stay, so
        // records can be dropped and made again while other threads ask for them.
        const SharedObjectServices made(sets[(round + thread) % 2]);
        SharedObjectServices copy(made);
        copy = SharedObjectServices(sets[round % 2]);
      }
    });
  }
  // The count means something only after this: a running thread may still hold handles, and it
  // uses sets by reference.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(SharedObjectServices::RecordCount(), baseline);
}

}  // namespace
}  // namespace qv::test
