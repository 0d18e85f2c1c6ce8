#pragma once
// Integer readers for texts typed by the user. They read as the standard string-to-number
// conversions do, independent of the locale, and report failure as an error value whose
// text is the one the standard conversion gives ("invalid stoi argument", ...).

#include <cstdint>
#include <string_view>

#include "qvcore/foundation/error.h"

namespace qv {

// Error codes of the readers below.
inline constexpr std::int32_t kInvalidNumberCode = 22;
inline constexpr std::int32_t kNumberOutOfRangeCode = 34;

// Leading white space, an optional sign, then digits of the base up to the first other
// character (base 16 also takes a "0x" prefix). The result must fit 32 bits.
// Errors: "invalid stoi argument" / "stoi argument out of range".
[[nodiscard]] Expected<std::int32_t> StoiText(std::string_view text, int base = 10);
// The same with the texts "invalid stol argument" / "stol argument out of range".
[[nodiscard]] Expected<std::int32_t> StolText(std::string_view text, int base = 10);

}  // namespace qv
