#pragma once
// The context's eight named filters, one for each use: reading, writing and merging files,
// the two pastes, playing, recording and the default for plain opens and saves.

#include <array>
#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "qvcore/foundation/filter.h"

namespace qv {

class IConfig;

class FilterList {
 public:
  enum class Type : int {
    FileIn = 0,
    FileOut = 1,
    Merge = 2,
    Paste = 3,
    PasteSpecial = 4,
    Play = 5,
    Record = 6,
    Default = 7,
  };
  using Map = std::map<Type, Filter>;

  struct Set {
    Type type;
    std::string_view name;  // the configuration's set name: Filters.<name>.*
  };
  // The sets in the order they are read and written.
  static constexpr std::array<Set, 8> kSets{{{Type::FileIn, "FileIn"},
                                             {Type::FileOut, "FileOut"},
                                             {Type::Merge, "Merge"},
                                             {Type::Paste, "Paste"},
                                             {Type::PasteSpecial, "PasteSpecial"},
                                             {Type::Play, "Play"},
                                             {Type::Record, "Record"},
                                             {Type::Default, "Default"}}};

  // Throws std::out_of_range "invalid map<K, T> key" when the list holds no filter of the type.
  [[nodiscard]] Filter& at(Type type);
  [[nodiscard]] const Filter& at(Type type) const;
  // The filter of the type, made with the defaults when missing.
  Filter& operator[](Type type) { return filters_[type]; }
  [[nodiscard]] bool contains(Type type) const { return filters_.contains(type); }
  // The filter of the type; null when the list holds none.
  [[nodiscard]] const Filter* Find(Type type) const {
    const auto found = filters_.find(type);
    return found == filters_.end() ? nullptr : &found->second;
  }
  [[nodiscard]] std::size_t size() const { return filters_.size(); }
  [[nodiscard]] bool empty() const { return filters_.empty(); }
  std::size_t erase(Type type) { return filters_.erase(type); }
  void clear() { filters_.clear(); }
  [[nodiscard]] Map::const_iterator begin() const { return filters_.begin(); }
  [[nodiscard]] Map::const_iterator end() const { return filters_.end(); }

  // A set that could not be read, and why.
  struct SetError {
    Type type;
    Error error;
  };
  // Reads the eight sets in order, replacing the entries held. A set whose text cannot be read
  // gets the default filter; its error comes back, in the order met.
  std::vector<SetError> Load(const IConfig& config);
  // Writes the eight sets in order. A missing type throws as `at` does, after the sets before it.
  void Save(IConfig& config) const;

  bool operator==(const FilterList&) const = default;

 private:
  Map filters_;
};

}  // namespace qv
