#pragma once
// The program version remembered under "Configure.VersionNumberOfLastRun" as "1.0.0.0": four
// signed 32-bit integers, written and read in that order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "qvcore/foundation/error.h"

namespace qv {

struct VersionNumber {
  std::array<std::int32_t, 4> parts{};

  // "{}.{}.{}.{}"; a negative part keeps its "-".
  [[nodiscard]] std::string ToString() const;

  bool operator==(const VersionNumber&) const = default;
};

// An optional "-" then one or more decimal digits, within the signed 32-bit range; anything
// else is the error "Invalid integer: " followed by the text.
[[nodiscard]] Expected<std::int32_t> ParseInteger(std::string_view text);

// The first four dot-separated parts; anything after a fourth dot is ignored. A missing part
// is empty, so "1.2.3" fails with "Invalid integer: " and nothing after it.
[[nodiscard]] Expected<VersionNumber> ParseVersionNumber(std::string_view text);

// This program's version.
inline constexpr VersionNumber kProgramVersion{{4, 0, 192, 0}};

// Whether the version stored by the last run differs from `current`. A stored text that is not
// a version is logged as a warning and counts as a change, so start-up goes on.
[[nodiscard]] bool IsNewVersion(std::string_view storedText, const VersionNumber& current);

}  // namespace qv
