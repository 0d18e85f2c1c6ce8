#pragma once
// The indexes built last over object lists, shared by every reader: an index is found again
// while it describes the list's objects and the placements as they stand, else built and kept
// in place of the oldest. Any thread.
//
//   static RecentIndexes<MyIndex, 4> kept;
//   return kept.Find(objects, placement, [&] { return std::make_shared<const MyIndex>(...); });

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qv {

class MusicObjectImpl;

template <typename Index, std::size_t kKept>
class RecentIndexes {
 public:
  using Objects = std::shared_ptr<const std::vector<MusicObjectImpl*>>;

  // The kept index that describes the objects at the placement, or the one `build` makes.
  template <typename Build>
  std::shared_ptr<const Index> Find(const Objects& objects, std::uint64_t placement,
                                    const Build& build) {
    {
      const std::scoped_lock lock(mutex_);
      for (auto& index : kept_) {
        if (index && index->Describes(objects, placement)) return index;
        // An index whose objects no list holds any more is never asked for again.
        if (index && index->Orphaned()) index.reset();
      }
    }
    std::shared_ptr<const Index> built = build();
    const std::scoped_lock lock(mutex_);
    kept_[next_] = built;
    next_ = (next_ + 1) % kKept;
    return built;
  }

 private:
  std::mutex mutex_;
  std::array<std::shared_ptr<const Index>, kKept> kept_;
  std::size_t next_ = 0;
};

}  // namespace qv
