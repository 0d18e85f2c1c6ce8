#pragma once
// An ordered object list of the song: a multimap from order key to object, ascending, equal
// keys in insertion order, with indexes by object, id and tick so that finding an object,
// detaching it and the search for an equivalent object never walk the whole list. The
// indexes by object and id are flat hash arrays: a listed object costs its map node and no
// other block.
//
// It reads like a const std::multimap<std::uint32_t, std::shared_ptr<IPersistable>>;
// insert and erase keep the indexes. No object stands in the list twice.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "qvcore/foundation/poolallocator.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/openhashindex.h"

namespace qv {

class IPersistable;
class MusicObjectImpl;

class OrderedObjectList {
 public:
  // Nodes come from the shared pool of their size: no allocator header, and a long list is
  // filled from fresh slabs with few page faults.
  using Map =
      std::multimap<OrderKey, std::shared_ptr<IPersistable>, std::less<OrderKey>,
                    PoolAllocator<std::pair<const OrderKey, std::shared_ptr<IPersistable>>>>;
  using key_type = Map::key_type;
  using mapped_type = Map::mapped_type;
  using value_type = Map::value_type;
  using size_type = Map::size_type;
  // Elements are read-only: an element's key and object change only through insert and erase.
  using iterator = Map::const_iterator;
  using const_iterator = Map::const_iterator;
  using reverse_iterator = Map::const_reverse_iterator;
  using const_reverse_iterator = Map::const_reverse_iterator;

  OrderedObjectList() = default;
  OrderedObjectList(const OrderedObjectList& other);
  OrderedObjectList& operator=(const OrderedObjectList& other);
  OrderedObjectList(OrderedObjectList&&) noexcept = default;
  OrderedObjectList& operator=(OrderedObjectList&&) noexcept = default;
  ~OrderedObjectList() = default;

  [[nodiscard]] const_iterator begin() const noexcept { return map_.cbegin(); }
  [[nodiscard]] const_iterator end() const noexcept { return map_.cend(); }
  [[nodiscard]] const_iterator cbegin() const noexcept { return map_.cbegin(); }
  [[nodiscard]] const_iterator cend() const noexcept { return map_.cend(); }
  [[nodiscard]] const_reverse_iterator rbegin() const noexcept { return map_.crbegin(); }
  [[nodiscard]] const_reverse_iterator rend() const noexcept { return map_.crend(); }
  [[nodiscard]] size_type size() const noexcept { return map_.size(); }
  [[nodiscard]] bool empty() const noexcept { return map_.empty(); }

  [[nodiscard]] const_iterator find(OrderKey key) const { return map_.find(key); }
  [[nodiscard]] size_type count(OrderKey key) const { return map_.count(key); }
  [[nodiscard]] const_iterator lower_bound(OrderKey key) const { return map_.lower_bound(key); }
  [[nodiscard]] const_iterator upper_bound(OrderKey key) const { return map_.upper_bound(key); }
  [[nodiscard]] std::pair<const_iterator, const_iterator> equal_range(OrderKey key) const {
    return map_.equal_range(key);
  }

  // Inserts after every element with the same key, or right before `before` when that object
  // is listed under the same key (an object put back where it stood). An empty object is not
  // inserted (end is returned); an object the list already holds stays where it is and its
  // position is returned.
  const_iterator insert(const value_type& element, const IPersistable* before = nullptr);
  // The object listed right after this one under the same key; null when there is none.
  [[nodiscard]] const IPersistable* NextUnderSameKey(const IPersistable* object) const;
  const_iterator erase(const_iterator position);
  void clear() noexcept;
  // Room in the indexes for count objects in all, so that filling the list from a file does
  // not rebuild them on the way.
  void reserve(size_type count);

  // Asks the processor to fetch where the list keeps the object, by address and by id, so that
  // finding or detaching it a little later need not wait for memory: objects detached one after
  // another each lie far apart in the indexes. The object itself is read: it should be fetched
  // already.
  void Prefetch(const IPersistable* object) const;
  // The element holding this very object; end when there is none.
  [[nodiscard]] const_iterator FindObject(const IPersistable* object) const;
  [[nodiscard]] bool Contains(const IPersistable* object) const;
  // The first element in list order whose object has the id; ids do not change while an
  // object is listed (a replace-mode merge keeps the listed id).
  [[nodiscard]] const_iterator FindById(ObjectId id) const;
  // The first element in list order among the music objects that stood at tick when they
  // entered the list and satisfy pred; end when there is none.
  template <typename Pred>
  [[nodiscard]] const_iterator FindFirstAtTick(Tick tick, Pred pred) const;
  // The music objects of the list in list order, kept from the first call after a change
  // until the next change; a holder keeps its copy when the list changes meanwhile.
  using MusicObjectList = std::shared_ptr<const std::vector<MusicObjectImpl*>>;
  [[nodiscard]] MusicObjectList MusicObjects() const;
  // Counts the inserts, erases and clears: a reader holding a position since an earlier count
  // must find its place again.
  [[nodiscard]] std::uint64_t Changes() const noexcept { return changes_.Get(); }

  // Where an element stands in list order: its key, then how many elements the list took
  // before it.
  struct ListOrder {
    OrderKey key = 0;
    std::uint64_t sequence = 0;
    auto operator<=>(const ListOrder&) const = default;
  };
  // A music object that entered or left the list at the change counted `change`.
  struct MusicChange {
    std::uint64_t change = 0;
    ListOrder order;
    MusicObjectImpl* object = nullptr;  // read only while it stays listed
    bool entered = false;
  };
  // The music objects that entered or left the list after the change count `since`, in the
  // order they did; nothing when the list no longer keeps them all, so that an index kept
  // since then is built afresh. An index kept this way follows an edit at the cost of the edit.
  [[nodiscard]] std::optional<std::span<const MusicChange>> MusicChangesSince(
      std::uint64_t since) const;
  // This list apart from every other list of the run, this one before a copy, move or
  // assignment included; a kept index is of the list with its identity.
  [[nodiscard]] std::uint64_t Identity() const noexcept { return journal_.Identity(); }
  // Whether the list still lives, for an index kept apart from it.
  [[nodiscard]] std::weak_ptr<const void> Alive() const noexcept { return journal_.Alive(); }
  // The list order of the element holding this very object; nothing when there is none.
  [[nodiscard]] std::optional<ListOrder> OrderOf(const IPersistable* object) const;

 private:
  // Built on demand; a copied or moved list starts without one. Readers on several threads
  // build it once between them.
  class MusicObjectCache {
   public:
    MusicObjectCache() = default;
    MusicObjectCache(const MusicObjectCache&) {}
    MusicObjectCache(MusicObjectCache&& moved) noexcept { moved.Drop(); }
    MusicObjectCache& operator=(const MusicObjectCache&) {
      Drop();
      return *this;
    }
    MusicObjectCache& operator=(MusicObjectCache&& moved) noexcept {
      moved.Drop();
      Drop();
      return *this;
    }
    ~MusicObjectCache() = default;

    MusicObjectList Get(const Map& map);
    void Drop() noexcept;

   private:
    std::mutex mutex_;
    MusicObjectList objects_;
  };

  // The last music changes of the list under an identity of its own. A copied, moved or
  // assigned list starts a new identity with none kept.
  class MusicJournal {
   public:
    MusicJournal() = default;
    MusicJournal(const MusicJournal&) {}
    MusicJournal(MusicJournal&& moved) noexcept { moved.Renew(); }
    MusicJournal& operator=(const MusicJournal&) {
      Renew();
      return *this;
    }
    MusicJournal& operator=(MusicJournal&& moved) noexcept {
      moved.Renew();
      Renew();
      return *this;
    }
    ~MusicJournal() = default;

    void Record(const MusicChange& change);
    // Forgets every change up to the count `change`, as a clear does.
    void Restart(std::uint64_t change) noexcept;
    [[nodiscard]] std::optional<std::span<const MusicChange>> Since(std::uint64_t since) const;
    [[nodiscard]] std::uint64_t Identity() const noexcept { return identity_; }
    [[nodiscard]] std::weak_ptr<const void> Alive() const noexcept { return alive_; }

   private:
    // Enough for an edit of a few notes; a larger one is followed by building afresh.
    static constexpr std::size_t kMostKept = 256;
    void Renew();

    std::uint64_t identity_ = NextIdentity();
    std::shared_ptr<const void> alive_ = std::make_shared<const char>();
    std::uint64_t keptAfter_ = 0;  // the changes up to this count are forgotten
    std::vector<MusicChange> changes_;
    [[nodiscard]] static std::uint64_t NextIdentity() noexcept;
  };

  // What the list keeps of a listed object besides its element: the tick of a music object
  // when it entered the list, and its insertion count.
  struct Slot {
    Map::const_iterator position;
    Tick tick = 0;
    bool isMusic = false;
    std::uint64_t sequence = 0;
  };
  [[nodiscard]] static std::size_t HashOf(const IPersistable* object) noexcept {
    return reinterpret_cast<std::uintptr_t>(object);
  }
  // Music objects whose key lies outside their tick's key window, by tick, then address:
  // removing one stays logarithmic however many objects stand at one tick (every connector
  // stands at tick -1). The others are found through the map itself.
  struct TickEntry {
    Tick tick = 0;
    const IPersistable* object = nullptr;
    Map::const_iterator position;
    std::uint64_t sequence = 0;  // insertion count: with the key, the element's list order
  };
  struct TickOrder {
    using is_transparent = void;
    bool operator()(const TickEntry& a, const TickEntry& b) const {
      return a.tick != b.tick ? a.tick < b.tick : std::less<>{}(a.object, b.object);
    }
    bool operator()(const TickEntry& a, Tick b) const { return a.tick < b; }
    bool operator()(Tick a, const TickEntry& b) const { return a < b.tick; }
  };
  using TickIndex = std::set<TickEntry, TickOrder>;
  // The keys MakeOrderKey gives at the tick for pitches -100 to 199, in which every music
  // object filed under its own tick and pitch lies; none before tick 0.
  struct KeyWindow {
    OrderKey first;
    OrderKey last;
  };
  [[nodiscard]] static std::optional<KeyWindow> TickKeyWindow(Tick tick);
  [[nodiscard]] static bool InTickKeyWindow(const Slot& slot);

  [[nodiscard]] static bool ComesBefore(const TickEntry& a, const TickEntry& b) {
    return a.position->first != b.position->first ? a.position->first < b.position->first
                                                  : a.sequence < b.sequence;
  }
  // Whether element a stands before element b in the list.
  [[nodiscard]] bool ComesBefore(const_iterator a, const_iterator b) const;
  void RemoveFromIndexes(const Slot& slot);
  // The slot of a listed object; null for another.
  [[nodiscard]] const Slot* SlotOf(const IPersistable* object) const {
    return slots_.Find(HashOf(object), [object](const Slot& slot) {
      return slot.position->second.get() == object;
    });
  }

  // The element inserted last while it stays listed: elements read in order are each filed
  // right after the one before, with no walk down the tree. A copied or moved list starts
  // without one.
  class InsertHint {
   public:
    InsertHint() = default;
    InsertHint(const InsertHint&) {}
    InsertHint(InsertHint&& moved) noexcept { moved.Forget(); }
    InsertHint& operator=(const InsertHint&) {
      Forget();
      return *this;
    }
    InsertHint& operator=(InsertHint&& moved) noexcept {
      moved.Forget();
      Forget();
      return *this;
    }
    ~InsertHint() = default;

    void Forget() noexcept { last_.reset(); }
    void ForgetIf(Map::const_iterator erased) noexcept {
      if (last_ == erased) Forget();
    }
    void Remember(Map::const_iterator inserted) noexcept { last_ = inserted; }
    [[nodiscard]] const std::optional<Map::const_iterator>& Last() const noexcept { return last_; }

   private:
    std::optional<Map::const_iterator> last_;
  };
  // A list assigned to counts a change of its own rather than taking the other's count, so the
  // count never comes back to a value a reader saw before.
  class ChangeCount {
   public:
    ChangeCount() = default;
    ChangeCount(const ChangeCount&) {}
    ChangeCount(ChangeCount&&) noexcept {}
    ChangeCount& operator=(const ChangeCount&) {
      ++count_;
      return *this;
    }
    ChangeCount& operator=(ChangeCount&&) noexcept {
      ++count_;
      return *this;
    }
    ~ChangeCount() = default;

    void Count() noexcept { ++count_; }
    [[nodiscard]] std::uint64_t Get() const noexcept { return count_; }

   private:
    std::uint64_t count_ = 0;
  };

  // Inserts after every element with the same key, next to the last insertion when it fits.
  Map::const_iterator InsertInOrder(const value_type& element);
  // The list order of an element put back at position: between its neighbours under the same
  // key.
  [[nodiscard]] std::uint64_t SequenceAt(Map::const_iterator position) const;

  Map map_;
  InsertHint hint_;
  OpenHashIndex<Slot> slots_;
  // Elements by the id of their object.
  OpenHashIndex<Map::const_iterator> byId_;
  TickIndex byTick_;
  // Insertion counts spaced apart, so that an object put back before another takes a value
  // between its neighbours'.
  static constexpr std::uint64_t kSequenceStep = std::uint64_t{1} << 20;
  std::uint64_t nextSequence_ = kSequenceStep;
  ChangeCount changes_;
  MusicJournal journal_;
  mutable MusicObjectCache music_;
};

template <typename Pred>
OrderedObjectList::const_iterator OrderedObjectList::FindFirstAtTick(Tick tick, Pred pred) const {
  const auto [first, last] = byTick_.equal_range(tick);
  const TickEntry* earliest = nullptr;
  for (auto it = first; it != last; ++it) {
    if ((earliest == nullptr || ComesBefore(*it, *earliest)) && pred(*it->position)) {
      earliest = &*it;
    }
  }
  const auto outside = earliest == nullptr ? map_.cend() : earliest->position;
  const auto window = TickKeyWindow(tick);
  if (!window) return outside;
  const auto end = map_.upper_bound(window->last);
  for (auto it = map_.lower_bound(window->first); it != end; ++it) {
    const Slot* slot = SlotOf(it->second.get());
    if (!slot->isMusic || slot->tick != tick || !pred(*it)) continue;
    // Keys outside the window differ from every key inside it.
    if (outside != map_.cend() && outside->first < it->first) return outside;
    return it;
  }
  return outside;
}

}  // namespace qv
