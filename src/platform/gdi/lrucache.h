#pragma once
// A map of bounded size that drops the least recently used entry when it is full.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace qv::gdi {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  // The value of the key, now the most recently used; null when absent.
  [[nodiscard]] Value* Find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, found->second);
    return &found->second->second;
  }

  Value& Insert(Key key, Value value) {
    if (Value* existing = Find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    if (items_.size() == capacity_) {
      index_.erase(items_.back().first);
      items_.pop_back();
    }
    items_.emplace_front(std::move(key), std::move(value));
    index_.emplace(items_.front().first, items_.begin());
    return items_.front().second;
  }

  [[nodiscard]] std::size_t Size() const { return items_.size(); }
  [[nodiscard]] std::size_t Capacity() const { return capacity_; }

 private:
  using Items = std::list<std::pair<Key, Value>>;
  std::size_t capacity_;
  Items items_;
  std::unordered_map<Key, typename Items::iterator, Hash> index_;
};

}  // namespace qv::gdi
