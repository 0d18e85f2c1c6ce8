/*
 * Searches the kind table row by row, either by file code or by display kind, and returns a
 * pointer into the table itself.
 */
#include "qvcore/events/regionkind.h"

#include <algorithm>

namespace qv {

const RegionKind* FindRegionKind(int objectType) {
  const auto* row = std::ranges::find_if(kRegionKinds, [objectType](const RegionKind& kind) {
    return static_cast<int>(kind.objectType) == objectType;
  });
  return row == kRegionKinds.end() ? nullptr : row;
}

const RegionKind* FindRegionKindOfDisplay(DisplayObjectType kind, RegionPart* part) {
  for (const RegionKind& row : kRegionKinds) {
    const auto found = std::ranges::find(row.kinds, kind);
    if (found == row.kinds.end()) continue;
    // The position within the row is the part's value: a match on the third kind has index 2,
    // which is End.
    if (part != nullptr) *part = static_cast<RegionPart>(found - row.kinds.begin());
    return &row;
  }
  return nullptr;
}

}  // namespace qv
