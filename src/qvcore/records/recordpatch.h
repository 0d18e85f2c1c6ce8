#pragma once
// One entry of the record-patch map: the patch recorded in place of a program number.

#include <cstdint>

namespace qv::records {

struct RecordPatch {
  std::uint16_t patch = 0;   // the patch to use instead
  std::uint16_t second = 0;  // read from the list, unused by the model
  bool operator==(const RecordPatch&) const = default;
};

}  // namespace qv::records
