#pragma once
// A hash index kept in two flat arrays (open addressing, linear probing): one tag and one
// entry a place, no block per entry. Entries are found by the hash the caller gives and a
// predicate; several entries may share a hash. A place's tag holds the high bits of its
// entry's spread hash, so a probe looks at an entry only when the bits agree, and growing
// needs no entry's hash again. Erased places become tombstones, cleared when the arrays are
// rebuilt as they fill up, or swept out in place once they outnumber the live entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "qvcore/foundation/heappolicy.h"
#include "qvcore/foundation/prefetch.h"

namespace qv {

template <typename Entry>
class OpenHashIndex {
 public:
  [[nodiscard]] std::size_t size() const noexcept { return live_; }

  void Insert(std::size_t hash, Entry entry) {
    if ((live_ + tombstones_ + 1) * kLoadDenominator > tags_.size() * kLoadNumerator) Grow();
    Place(TagOf(hash), std::move(entry));
  }

  // Asks the processor to fetch the places where an entry of the hash would go, so that a later
  // Insert or Find under it need not wait for memory: in a large index every one is far apart.
  void Prefetch(std::size_t hash) const noexcept {
    if (tags_.empty()) return;
    const std::size_t place = Home(TagOf(hash));
    PrefetchForWrite(&tags_[place]);
    PrefetchForWrite(&entries_[place]);
  }

  // Room for count entries without growing while they are inserted, and no more: the arrays
  // take any size, so a list filled from a file is seven eighths full.
  void Reserve(std::size_t count) {
    const std::size_t places = std::max(count * kLoadDenominator / kLoadNumerator + 1, kSmallest);
    if (places > tags_.size()) Rebuild(places);
  }

  // The first entry along the hash's probe run that satisfies matches; null when none does.
  template <typename Matches>
  [[nodiscard]] const Entry* Find(std::size_t hash, Matches matches) const {
    const Entry* found = nullptr;
    ForEachWithHash(hash, [&](const Entry& entry) {
      if (!matches(entry)) return true;
      found = &entry;
      return false;
    });
    return found;
  }

  // Calls visit with every entry inserted under the hash (and, rarely, one of another hash).
  template <typename Visit>
  void ForEachCandidate(std::size_t hash, Visit visit) const {
    ForEachWithHash(hash, [&](const Entry& entry) {
      visit(entry);
      return true;
    });
  }

  // Erases the first entry inserted under the hash that satisfies matches.
  template <typename Matches>
  bool Erase(std::size_t hash, Matches matches) {
    if (tags_.empty()) return false;
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t place = Home(tag); tags_[place] != kEmpty; place = Next(place)) {
      if (tags_[place] == tag && matches(entries_[place])) {
        EraseAt(place);
        SweepIfMostlyErased();
        return true;
      }
    }
    return false;
  }

  // Erases the first entry that satisfies matches, looking at every place.
  template <typename Matches>
  bool EraseAnywhere(Matches matches) {
    for (std::size_t place = 0; place < tags_.size(); ++place) {
      if (tags_[place] >= kLowestFull && matches(entries_[place])) {
        EraseAt(place);
        SweepIfMostlyErased();
        return true;
      }
    }
    return false;
  }

  void Clear() noexcept {
    tags_.clear();
    entries_.clear();
    live_ = 0;
    tombstones_ = 0;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0;
  static constexpr std::uint32_t kTombstone = 1;
  static constexpr std::uint32_t kLowestFull = 2;
  // At most seven eighths of the places are taken, tombstones included.
  static constexpr std::size_t kLoadNumerator = 7;
  static constexpr std::size_t kLoadDenominator = 8;
  static constexpr std::size_t kSmallest = 16;
  // Tombstones on at least one place in this many, and more than live entries, are swept.
  static constexpr std::size_t kSweptShareOfPlaces = 4;
  // A tag's home place is its share of the places (tag times places, top 32 bits); bit 1
  // marks it full and barely moves it.
  static constexpr std::size_t kMostPlaces = std::size_t{1} << 30;

  // The top 32 bits of the hash spread by Fibonacci hashing (pointers and counters alike),
  // marked full.
  [[nodiscard]] static std::uint32_t TagOf(std::size_t hash) {
    const std::uint64_t spread = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::uint32_t>(spread >> 32) | kLowestFull;
  }
  [[nodiscard]] std::size_t Home(std::uint32_t tag) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * tags_.size()) >> 32);
  }
  [[nodiscard]] std::size_t Next(std::size_t place) const {
    return place + 1 == tags_.size() ? 0 : place + 1;
  }

  void Place(std::uint32_t tag, Entry entry) {
    std::size_t place = Home(tag);
    while (tags_[place] >= kLowestFull) place = Next(place);
    if (tags_[place] == kTombstone) --tombstones_;
    tags_[place] = tag;
    entries_[place] = std::move(entry);
    ++live_;
  }

  // visit returns false to stop.
  template <typename Visit>
  void ForEachWithHash(std::size_t hash, Visit visit) const {
    if (tags_.empty()) return;
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t place = Home(tag); tags_[place] != kEmpty; place = Next(place)) {
      if (tags_[place] == tag && !visit(entries_[place])) return;
    }
  }

  void EraseAt(std::size_t place) {
    // A place before an empty one ends every probe run through it, so it can be emptied.
    tags_[place] = tags_[Next(place)] == kEmpty ? kEmpty : kTombstone;
    if (tags_[place] == kTombstone) ++tombstones_;
    entries_[place] = Entry{};
    --live_;
  }

  // Once most entries of a large index are erased, a probe for an entry not there would pass
  // the tombstones of the whole run: they are swept out where the arrays lie, which keep their
  // room for the entries that may come back (an undone deletion) and take no fresh memory.
  // Each sweep follows erasures of a share of the places, which pay for it.
  void SweepIfMostlyErased() {
    if (tombstones_ <= live_ || tombstones_ * kSweptShareOfPlaces < tags_.size()) return;
    SweepTombstones();
  }

  // Tombstones become empty places, then each entry, in probe order from after a place that was
  // empty already (no probe run passes it), moves to the first empty place from its home: that
  // is never past its own place, so the entries already moved stay found and none moves twice.
  void SweepTombstones() {
    const auto empty = std::ranges::find(tags_, kEmpty);
    if (empty == tags_.end()) return;
    std::size_t place = Next(static_cast<std::size_t>(empty - tags_.begin()));
    std::ranges::replace(tags_, kTombstone, kEmpty);
    tombstones_ = 0;
    for (std::size_t step = 0; step < tags_.size(); ++step, place = Next(place)) {
      const std::uint32_t tag = tags_[place];
      if (tag < kLowestFull) continue;
      Entry entry = std::move(entries_[place]);
      tags_[place] = kEmpty;
      entries_[place] = Entry{};
      --live_;
      Place(tag, std::move(entry));
    }
  }

  // Doubles when live entries fill half the places or more, else only sweeps the tombstones
  // out.
  void Grow() {
    if (tags_.empty()) {
      Rebuild(kSmallest);
    } else {
      Rebuild(live_ + 1 > tags_.size() / 2 ? tags_.size() * 2 : tags_.size());
    }
  }

  // An array of count values; a large one is backed with huge pages where the system can: its
  // places are probed at random, and filled from fresh memory.
  template <typename T>
  [[nodiscard]] static std::vector<T> Filled(std::size_t count, const T& value) {
    std::vector<T> array;
    array.reserve(count);
    AdviseHugePages(array.data(), count * sizeof(T));
    array.resize(count, value);
    return array;
  }

  void Rebuild(std::size_t places) {
    if (places > kMostPlaces) throw std::bad_alloc();
    std::vector<std::uint32_t> tags = Filled(places, kEmpty);
    std::vector<Entry> entries = Filled(places, Entry{});
    std::swap(tags, tags_);
    std::swap(entries, entries_);
    live_ = 0;
    tombstones_ = 0;
    for (std::size_t place = 0; place < tags.size(); ++place) {
      if (tags[place] >= kLowestFull) Place(tags[place], std::move(entries[place]));
    }
  }

  std::vector<std::uint32_t> tags_;
  std::vector<Entry> entries_;
  std::size_t live_ = 0;
  std::size_t tombstones_ = 0;
};

}  // namespace qv
