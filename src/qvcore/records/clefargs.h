#pragma once
// The Clef dialog's record.

#include <cstdint>

namespace qv::records {

struct ClefArgs {
  std::uint32_t displaySize = 100;  // percent

  bool operator==(const ClefArgs&) const = default;
};

}  // namespace qv::records
