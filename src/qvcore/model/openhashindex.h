#pragma once
// A hash index kept in two flat arrays (open addressing, linear probing): one state byte and
// one entry a place, no block per entry. Entries are found by the hash the caller gives and a
// predicate; several entries may share a hash. Erased places become tombstones, cleared when
// the arrays are rebuilt. `HashOf` gives an entry's hash when the arrays grow or are rebuilt.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv {

template <typename Entry, typename HashOf>
class OpenHashIndex {
 public:
  [[nodiscard]] std::size_t size() const noexcept { return live_; }

  void Insert(std::size_t hash, Entry entry) {
    if ((live_ + tombstones_ + 1) * kLoadDenominator > states_.size() * kLoadNumerator) Grow();
    std::size_t place = Home(hash);
    while (states_[place] == kFull) place = Next(place);
    if (states_[place] == kTombstone) --tombstones_;
    states_[place] = kFull;
    entries_[place] = std::move(entry);
    ++live_;
  }

  // The first entry along the hash's probe run that satisfies matches; null when none does.
  template <typename Matches>
  [[nodiscard]] const Entry* Find(std::size_t hash, Matches matches) const {
    const Entry* found = nullptr;
    ForEachAlong(hash, [&](const Entry& entry) {
      if (!matches(entry)) return true;
      found = &entry;
      return false;
    });
    return found;
  }

  // Calls visit with every entry along the hash's probe run; visit may see entries of other
  // hashes too.
  template <typename Visit>
  void ForEachCandidate(std::size_t hash, Visit visit) const {
    ForEachAlong(hash, [&](const Entry& entry) {
      visit(entry);
      return true;
    });
  }

  // Erases the first entry along the hash's probe run that satisfies matches.
  template <typename Matches>
  bool Erase(std::size_t hash, Matches matches) {
    if (states_.empty()) return false;
    for (std::size_t place = Home(hash); states_[place] != kEmpty; place = Next(place)) {
      if (states_[place] == kFull && matches(entries_[place])) {
        EraseAt(place);
        return true;
      }
    }
    return false;
  }

  // Erases the first entry that satisfies matches, looking at every place.
  template <typename Matches>
  bool EraseAnywhere(Matches matches) {
    for (std::size_t place = 0; place < states_.size(); ++place) {
      if (states_[place] == kFull && matches(entries_[place])) {
        EraseAt(place);
        return true;
      }
    }
    return false;
  }

  void Reserve(std::size_t count) {
    if (count * kLoadDenominator > states_.size() * kLoadNumerator) Rebuild(CapacityFor(count));
  }

  void Clear() noexcept {
    states_.clear();
    entries_.clear();
    live_ = 0;
    tombstones_ = 0;
  }

 private:
  static constexpr std::uint8_t kEmpty = 0;
  static constexpr std::uint8_t kFull = 1;
  static constexpr std::uint8_t kTombstone = 2;
  // At most seven eighths of the places are taken, tombstones included.
  static constexpr std::size_t kLoadNumerator = 7;
  static constexpr std::size_t kLoadDenominator = 8;
  static constexpr std::size_t kSmallest = 16;

  [[nodiscard]] std::size_t Home(std::size_t hash) const {
    // Fibonacci hashing spreads pointers and counters alike over the places.
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  [[nodiscard]] std::size_t Next(std::size_t place) const {
    return (place + 1) & (states_.size() - 1);
  }

  // visit returns false to stop.
  template <typename Visit>
  void ForEachAlong(std::size_t hash, Visit visit) const {
    if (states_.empty()) return;
    for (std::size_t place = Home(hash); states_[place] != kEmpty; place = Next(place)) {
      if (states_[place] == kFull && !visit(entries_[place])) return;
    }
  }

  void EraseAt(std::size_t place) {
    // A place before an empty one ends every probe run through it, so it can be emptied.
    states_[place] = states_[Next(place)] == kEmpty ? kEmpty : kTombstone;
    if (states_[place] == kTombstone) ++tombstones_;
    entries_[place] = Entry{};
    --live_;
  }

  [[nodiscard]] static std::size_t CapacityFor(std::size_t count) {
    std::size_t capacity = kSmallest;
    while (count * kLoadDenominator > capacity * kLoadNumerator) capacity *= 2;
    return capacity;
  }

  // Doubles when live entries fill half the places or more, else only sweeps the tombstones
  // out.
  void Grow() {
    if (states_.empty()) {
      Rebuild(kSmallest);
    } else {
      Rebuild(live_ + 1 > states_.size() / 2 ? states_.size() * 2 : states_.size());
    }
  }

  void Rebuild(std::size_t capacity) {
    std::vector<std::uint8_t> states(capacity, kEmpty);
    std::vector<Entry> entries(capacity);
    std::swap(states, states_);
    std::swap(entries, entries_);
    shift_ = 64;
    for (std::size_t size = capacity; size > 1; size /= 2) --shift_;
    live_ = 0;
    tombstones_ = 0;
    for (std::size_t place = 0; place < states.size(); ++place) {
      if (states[place] == kFull) Insert(HashOf{}(entries[place]), std::move(entries[place]));
    }
  }

  std::vector<std::uint8_t> states_;
  std::vector<Entry> entries_;
  std::size_t live_ = 0;
  std::size_t tombstones_ = 0;
  unsigned shift_ = 64;
};

}  // namespace qv
