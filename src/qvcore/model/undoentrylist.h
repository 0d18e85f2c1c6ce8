#pragma once
// One list of the undo engine: entries oldest first, with a running count of its markers so
// that the trimming test after every registration does not walk the list.

#include <cstddef>
#include <deque>
#include <optional>

#include "qvcore/foundation/poolallocator.h"
#include "qvcore/model/undoobject.h"

namespace qv {

class UndoEntryList {
 public:
  // A paste or cut of a whole song records an entry for each object: the chunks come from a
  // shared pool.
  using Entries = std::deque<UndoObject, PoolAllocator<UndoObject, kDequeChunkBytes>>;
  // Entries fill a chunk without a gap: a marker's name is kept apart from the entry.
  static_assert(kDequeChunkBytes % sizeof(UndoObject) == 0);

  [[nodiscard]] std::size_t Size() const { return entries_.size(); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }
  [[nodiscard]] std::size_t MarkerCount() const { return markers_; }
  [[nodiscard]] const UndoObject& Front() const { return entries_.front(); }
  [[nodiscard]] const UndoObject& Back() const { return entries_.back(); }
  [[nodiscard]] const UndoObject& At(std::size_t index) const { return entries_[index]; }

  void PushBack(UndoObject entry) {
    markers_ += entry.IsMarker() ? 1 : 0;
    entries_.push_back(std::move(entry));
  }
  void PopFront() {
    markers_ -= entries_.front().IsMarker() ? 1 : 0;
    entries_.pop_front();
  }
  // Removes the entries from index to the end.
  void EraseFrom(std::size_t index) {
    for (std::size_t i = index; i < entries_.size(); ++i) {
      markers_ -= entries_[i].IsMarker() ? 1 : 0;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index), entries_.end());
  }
  void Clear() {
    entries_.clear();
    markers_ = 0;
  }

  // Index of the last marker at or before index; none when there is none.
  [[nodiscard]] std::optional<std::size_t> LastMarkerAtOrBefore(std::size_t index) const {
    for (std::size_t i = index + 1; i-- > 0;) {
      if (entries_[i].IsMarker()) {
        return i;
      }
    }
    return std::nullopt;
  }

 private:
  Entries entries_;
  std::size_t markers_ = 0;
};

}  // namespace qv
