/*
 * Holds filters by type and loads or saves the whole group by walking kSets, which ties each type
 * to its set name. Load leaves an entry for every listed type, and Save needs that because it
 * fetches through the throwing at.
 */
#include "qvcore/foundation/filterlist.h"

#include <stdexcept>
#include <string>

namespace qv {
namespace {

constexpr const char* kMissingType = "invalid map<K, T> key";

}  // namespace

Filter& FilterList::at(Type type) {
  const auto found = filters_.find(type);
  if (found == filters_.end()) throw std::out_of_range(kMissingType);
  return found->second;
}

const Filter& FilterList::at(Type type) const {
  const auto found = filters_.find(type);
  if (found == filters_.end()) throw std::out_of_range(kMissingType);
  return found->second;
}

std::vector<FilterList::SetError> FilterList::Load(const IConfig& config) {
  std::vector<SetError> errors;
  for (const auto& [type, name] : kSets) {
    auto filter = ReadFilter(config, std::string(name));
    if (filter) {
      filters_[type] = *filter;
      continue;
    }
    // One bad set does not stop the others; the default replaces whatever filter the type held
    // before.
    errors.push_back({type, filter.error()});
    filters_[type] = Filter{};
  }
  return errors;
}

void FilterList::Save(IConfig& config) const {
  for (const auto& [type, name] : kSets) WriteFilter(config, std::string(name), at(type));
}

}  // namespace qv
