#pragma once
// The character sets of the numeric validators: digits, then "-" only when the range reaches
// below 0 and "+" only when it reaches above 0, and "." for decimal numbers.

#include <string>
#include <string_view>

namespace qv::dlg {

[[nodiscard]] inline std::string NumberCharacters(bool belowZero, bool aboveZero, bool point) {
  std::string set = "0123456789";
  if (belowZero) set += '-';
  if (aboveZero) set += '+';
  if (point) set += '.';
  return set;
}

[[nodiscard]] inline bool OnlyCharactersOf(std::string_view text, std::string_view set) {
  return text.find_first_not_of(set) == std::string_view::npos;
}

}  // namespace qv::dlg
