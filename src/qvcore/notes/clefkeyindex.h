#pragma once
// The clefs and key signatures of a song's clef and key-signature list by stave, built once
// for the list as it stands and shared until the list or where an object stands changes, so
// finding the clef or key in force on a stave walks that stave's few signs, not every stave's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qv {

template <typename Index, std::size_t kKept>
class RecentIndexes;

class Clef;
class KeySig;
class MusicObjectImpl;
class OrderedObjectList;
class Stave;

class ClefKeyIndex {
 public:
  // The index of the list as it stands now. Any thread that may read the list.
  [[nodiscard]] static std::shared_ptr<const ClefKeyIndex> Of(const OrderedObjectList& list);

  // In list order (tick order); empty for a stave without any.
  [[nodiscard]] const std::vector<Clef*>& ClefsOn(const Stave* stave) const;
  [[nodiscard]] const std::vector<KeySig*>& KeySigsOn(const Stave* stave) const;
  // Every key signature of the list, in list order.
  [[nodiscard]] const std::vector<KeySig*>& KeySigs() const { return keySigs_; }
  [[nodiscard]] const std::vector<Clef*>& Clefs() const { return clefs_; }

 private:
  using Objects = std::shared_ptr<const std::vector<MusicObjectImpl*>>;
  ClefKeyIndex(const Objects& objects, std::uint64_t placement);
  [[nodiscard]] bool Describes(const Objects& objects, std::uint64_t placement) const;
  [[nodiscard]] bool Orphaned() const;
  friend class RecentIndexes<ClefKeyIndex, 4>;

  std::weak_ptr<const std::vector<MusicObjectImpl*>> source_;
  std::uint64_t placement_;
  std::vector<Clef*> clefs_;
  std::vector<KeySig*> keySigs_;
  std::unordered_map<const Stave*, std::vector<Clef*>> clefsByStave_;
  std::unordered_map<const Stave*, std::vector<KeySig*>> keySigsByStave_;
};

}  // namespace qv
