#include "qvcore/model/openhashindex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace qv::test {
namespace {

// Few hashes for many entries: long probe runs, shared by entries of several hashes.
std::size_t HashOf(int value) { return static_cast<std::size_t>(value % 37); }

bool Holds(const OpenHashIndex<int>& index, int value) {
  return index.Find(HashOf(value), [value](int each) { return each == value; }) != nullptr;
}

// Every entry left is found and none erased is, while tombstones are swept out along the way.
void ExpectHolds(const OpenHashIndex<int>& index, const std::set<int>& live, int count) {
  ASSERT_EQ(index.size(), live.size());
  for (int value = 0; value < count; ++value) {
    ASSERT_EQ(Holds(index, value), live.contains(value)) << "value " << value;
  }
}

TEST(OpenHashIndexTest, EntriesStayFoundAsMostAreErasedAndSomeComeBack) {
  constexpr int kCount = 3000;
  OpenHashIndex<int> index;
  std::set<int> live;
  for (int value = 0; value < kCount; ++value) {
    index.Insert(HashOf(value), value);
    live.insert(value);
  }
  std::vector<int> order(kCount);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int value = order[i];
    ASSERT_TRUE(index.Erase(HashOf(value), [value](int each) { return each == value; }));
    live.erase(value);
    if (i % 97 == 0 || live.size() < 40) ExpectHolds(index, live, kCount);
    // A few come back while the rest go.
    if (i % 5 == 0 && i < order.size() / 2) {
      index.Insert(HashOf(value), value);
      live.insert(value);
    }
  }
  ExpectHolds(index, live, kCount);
}

}  // namespace
}  // namespace qv::test
