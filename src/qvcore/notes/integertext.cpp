/*
 * Reads an integer in a given base from text and reports what cannot be read as an error value.
 * StoiText and StolText differ only in the name their error texts carry; both go through
 * ReadStandard, which finds the run of digits first, converts it without its sign and then checks
 * the 32-bit range.
 */
#include "qvcore/notes/integertext.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace qv {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigitOfBase(char c, int base) {
  const auto u = static_cast<unsigned char>(c);
  if (base <= 10) return c >= '0' && c < '0' + base;
  return std::isdigit(u) != 0 || (std::tolower(u) >= 'a' && std::tolower(u) < 'a' + base - 10);
}

Expected<std::int32_t> ReadStandard(std::string_view text, int base, std::string_view name) {
  std::size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // The prefix counts only with a digit behind it: "0x" alone reads as 0 and stops at the x.
  const bool hexPrefix = base == 16 && pos + 2 < text.size() && text[pos] == '0' &&
                         (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
                         IsDigitOfBase(text[pos + 2], base);
  if (hexPrefix) pos += 2;
  std::size_t end = pos;
  while (end < text.size() && IsDigitOfBase(text[end], base)) ++end;
  if (end == pos) {
    Error error = Error::Make(fmt::format("invalid {} argument", name), kInvalidNumberCode);
    error.kind = ErrorKind::Malformed;
    return std::unexpected(std::move(error));
  }
  // Read in 64 bits so that 2147483648 can be negated before the range check. On overflow
  // from_chars leaves the 0 in place, so ec must be tested too.
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + end, value, base);
  if (negative) value = -value;
  if (ec == std::errc::result_out_of_range || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    Error error = Error::Make(fmt::format("{} argument out of range", name), kNumberOutOfRangeCode);
    error.kind = ErrorKind::OutOfRange;
    return std::unexpected(std::move(error));
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

Expected<std::int32_t> StoiText(std::string_view text, int base) {
  return ReadStandard(text, base, "stoi");
}

Expected<std::int32_t> StolText(std::string_view text, int base) {
  return ReadStandard(text, base, "stol");
}

}  // namespace qv
