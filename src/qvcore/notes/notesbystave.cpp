/*
 * Walks an ordered note list once and files its sounding notes by stave, then answers requests
 * with views into the filed entries. Of and All both go through Gathered, which starts afresh when
 * the held gathering does not fit the list or begins too late, and lets Reach walk on to the
 * wanted tick. The returned spans and note pointers own nothing: a later call may grow or clear
 * the vectors, so use a span before asking again.
 */
#include "qvcore/notes/notesbystave.h"

#include <algorithm>
#include <limits>

#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/soundingkeys.h"

namespace qv {

std::span<const NotesByStave::Entry> NotesByStave::Of(const OrderedObjectList& list,
                                                      OrderedObjectList::const_iterator first,
                                                      ObjectId stave, Tick until) {
  if (first == list.end()) return {};
  const std::span<const Entry> entries = Gathered(list, first, stave, until);
  const OrderKey from = first->first;
  // The gathering may begin before the wanted element and reach past until, so both ends are
  // trimmed. The binary search relies on entries standing in ascending key order: gathered from
  // key 10 and asked from 30, it skips the keys below 30.
  const auto begin = std::ranges::partition_point(
      entries, [from](const Entry& entry) { return entry.key < from; });
  const auto end = std::find_if(
      begin, entries.end(), [until](const Entry& entry) { return entry.note->GetTick() >= until; });
  return {begin, end};
}

std::span<const NotesByStave::Entry> NotesByStave::All(const OrderedObjectList& list,
                                                       ObjectId stave) {
  if (list.empty()) return {};
  return Gathered(list, list.begin(), stave, std::numeric_limits<Tick>::max());
}

std::span<const NotesByStave::Entry> NotesByStave::Gathered(const OrderedObjectList& list,
                                                            OrderedObjectList::const_iterator first,
                                                            ObjectId stave, Tick until) {
  if (!Holds(list, first->first)) Start(list, first);
  Reach(until);
  const auto found = staves_.find(stave);
  if (found == staves_.end()) return {};
  return found->second;
}

bool NotesByStave::Holds(const OrderedObjectList& list, OrderKey from) const {
  return list_ == &list && changes_ == list.Changes() && from_ <= from;
}

void NotesByStave::Start(const OrderedObjectList& list, OrderedObjectList::const_iterator first) {
  list_ = &list;
  changes_ = list.Changes();
  from_ = first->first;
  // The lowest tick makes the next Reach walk, whatever later tick it is given.
  until_ = std::numeric_limits<Tick>::min();
  next_ = first;
  for (auto& [stave, entries] : staves_) entries.clear();
}

void NotesByStave::Reach(Tick until) {
  if (until <= until_) return;
  until_ = until;
  for (; next_ != list_->end(); ++next_) {
    ++walked_;
    const Note* note = SoundingKeys::AsNote(next_->second.get());
    if (note == nullptr) continue;
    // Returns without advancing, so next_ stays on this note. After a reach to 480, a note at 480
    // is still unfiled and is the first one looked at by a reach to 960.
    if (note->GetTick() >= until) return;
    if (const auto stave = note->GetStave()) {
      staves_[stave->GetId()].push_back({next_->first, note});
    }
  }
}

}  // namespace qv
