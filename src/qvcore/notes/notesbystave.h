#pragma once
// The notes of a song's note list from one element on, gathered by stave in one walk: the key
// changes of many staves from one tick (a paste's key signatures, one a stave) each read their
// own stave's notes there, not every stave's. The gathering holds while the list stays as it
// is and no note was let go since (Forget); asked to reach further, it walks on from where it
// stopped. Window thread only.
//
//   NotesByStave ahead;
//   for (const Note* note : ahead.Of(list, sounding.FirstAt(tick), stave, until)) ...;
//   ahead.Forget();  // before a note of the list changes its stave or tick

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class Note;

class NotesByStave {
 public:
  // A note with its place in the list.
  struct Entry {
    OrderKey key = 0;
    const Note* note = nullptr;
  };

  // The notes of the stave (by id), in list order, from the element `first` of the list on and
  // before the list's first note at or after `until`.
  [[nodiscard]] std::span<const Entry> Of(const OrderedObjectList& list,
                                          OrderedObjectList::const_iterator first, ObjectId stave,
                                          Tick until);
  // Every note of the stave in the list, in list order.
  [[nodiscard]] std::span<const Entry> All(const OrderedObjectList& list, ObjectId stave);
  // Before a note of the list changes its stave or tick unseen by the list: what was gathered
  // is gathered again when next asked.
  void Forget() { list_ = nullptr; }
  // The elements of the list walked since the count was reset.
  [[nodiscard]] std::size_t Walked() const { return walked_; }
  void ResetWalked() { walked_ = 0; }

 private:
  // The stave's notes gathered from `first` on, up to `until` at least.
  [[nodiscard]] std::span<const Entry> Gathered(const OrderedObjectList& list,
                                                OrderedObjectList::const_iterator first,
                                                ObjectId stave, Tick until);
  // Whether what was gathered holds for the list from the key on.
  [[nodiscard]] bool Holds(const OrderedObjectList& list, OrderKey from) const;
  void Start(const OrderedObjectList& list, OrderedObjectList::const_iterator first);
  // Walks on up to the list's first note at or after `until`.
  void Reach(Tick until);

  const OrderedObjectList* list_ = nullptr;
  std::uint64_t changes_ = 0;
  OrderKey from_ = 0;
  Tick until_ = 0;
  OrderedObjectList::const_iterator next_;
  // Room kept from one gathering to the next.
  std::unordered_map<ObjectId, std::vector<Entry>> staves_;
  std::size_t walked_ = 0;
};

}  // namespace qv
