/*
 * Reads, writes and compares four-part version numbers. IsNewVersion parses the stored text with
 * ParseVersionNumber, which cuts it at the dots and passes each field to ParseInteger; the first
 * error ends the parse and is handed up unchanged.
 */
#include "qvcore/context/versionnumber.h"

#include <fmt/format.h>

#include <limits>

#include "common/log.h"

namespace qv {

std::string VersionNumber::ToString() const {
  return fmt::format("{}.{}.{}.{}", parts[0], parts[1], parts[2], parts[3]);
}

Expected<std::int32_t> ParseInteger(std::string_view text) {
  const auto invalid = [text](ErrorKind kind) {
    return std::unexpected(Error::Make(kind, "Invalid integer: " + std::string(text)));
  };
  const bool negative = text.starts_with('-');
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty()) return invalid(ErrorKind::Malformed);
  // Accumulated as a negative count, whose range holds the lowest value.
  std::int64_t value = 0;
  // The bound is -2147483648 for negative text and -2147483647 otherwise, so "-2147483648" is
  // accepted and "2147483648" is out of range.
  const std::int64_t lowest = negative ? std::numeric_limits<std::int32_t>::min()
                                       : -std::int64_t{std::numeric_limits<std::int32_t>::max()};
  bool outOfRange = false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return invalid(ErrorKind::Malformed);
    // Adding stops once the bound is passed, so value cannot overflow however long the text is.
    // The scan goes on, because a later non-digit still makes the text Malformed: "99999999999x"
    // is not OutOfRange.
    if (!outOfRange) {
      value = value * 10 - (c - '0');
      outOfRange = value < lowest;
    }
  }
  if (outOfRange) return invalid(ErrorKind::OutOfRange);
  return static_cast<std::int32_t>(negative ? value : -value);
}

Expected<VersionNumber> ParseVersionNumber(std::string_view text) {
  VersionNumber version;
  std::string_view rest = text;
  bool ended = false;
  for (auto& part : version.parts) {
    std::string_view field;
    if (!ended) {
      const auto dot = rest.find('.');
      field = rest.substr(0, dot);
      // After the last field, the remaining parts get an empty field, which ParseInteger rejects.
      ended = dot == std::string_view::npos;
      rest = ended ? std::string_view{} : rest.substr(dot + 1);
    }
    const auto value = ParseInteger(field);
    if (!value) return std::unexpected(value.error());
    part = *value;
  }
  return version;
}

bool IsNewVersion(std::string_view storedText, const VersionNumber& current) {
  const auto stored = ParseVersionNumber(storedText);
  if (!stored) {
    QV_LOG_WARN("stored version \"{}\" unreadable ({}); taken as a new version", storedText,
                stored.error().description);
    return true;
  }
  // Any difference counts, so an older program run after a newer one also reports a new version.
  return *stored != current;
}

}  // namespace qv
