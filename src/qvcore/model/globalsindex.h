#pragma once
// The marks of a song's globals list that lay out systems (time signatures, end-of-song
// markers, custom spaces, pads and repeat starts), each kind in list order, built once for the
// list as it stands and shared until the list or where an object stands changes. A system
// asks for the next mark after a tick or the last one at a tick without walking the song's
// other globals (tempo changes, for one, grow with the song).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

template <typename Index, std::size_t kKept>
class RecentIndexes;

class MusicObjectImpl;
class OrderedObjectList;

class GlobalsIndex {
 public:
  enum class Kind { TimeSig, EndOfSong, CustomSpace, Pad, RepeatStart };
  static constexpr std::size_t kKinds = 5;

  // The index of the list as it stands now. Any thread that may read the list.
  [[nodiscard]] static std::shared_ptr<const GlobalsIndex> Of(const OrderedObjectList& list);
  // Whether the object is of a kind the index holds: where it stands counts as a mark's
  // placement (MarkPlacementChanges).
  [[nodiscard]] static bool Indexes(const MusicObjectImpl& object);

  // The objects of one kind in list order.
  [[nodiscard]] std::span<MusicObjectImpl* const> All(Kind kind) const;
  // Those from the first in list order standing after the tick: every earlier one stands at
  // or before it.
  [[nodiscard]] std::span<MusicObjectImpl* const> FromFirstAfter(Kind kind, Tick tick) const;
  // Those up to the last in list order standing at or before the tick: every later one
  // stands after it.
  [[nodiscard]] std::span<MusicObjectImpl* const> UpToLastAtOrBefore(Kind kind, Tick tick) const;

 private:
  using SharedObjects = std::shared_ptr<const std::vector<MusicObjectImpl*>>;
  GlobalsIndex(const SharedObjects& objects, std::uint64_t placement);
  [[nodiscard]] bool Describes(const SharedObjects& objects, std::uint64_t placement) const;
  [[nodiscard]] bool Orphaned() const;
  friend class RecentIndexes<GlobalsIndex, 4>;

  // One kind's objects with the highest tick up to each and the lowest from each on; both run
  // in step with list order, so a binary search finds where a walk would start or stop.
  struct Marks {
    std::vector<MusicObjectImpl*> objects;
    std::vector<Tick> highestSoFar;
    std::vector<Tick> lowestFromHere;
  };
  [[nodiscard]] const Marks& MarksOf(Kind kind) const {
    return marks_[static_cast<std::size_t>(kind)];
  }

  SharedObjects objects_;
  std::uint64_t placement_;
  std::vector<Marks> marks_;
};

}  // namespace qv
