/*
 * Checks decimal text in two stages. Typing is held to a character set built from the limits, so
 * an unfinished "-" can stand when the minimum is negative; the full check then parses the number
 * and compares it with both limits, which are themselves allowed.
 */
#include "qvcore/dlg/doublerangevalidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <regex>

#include "qvcore/dlg/filtercharacters.h"

namespace qv::dlg {

// Members are initialised in declaration order, so the character set sees limits that are already
// sorted: 5 and -5 give -5..5.
DoubleRangeValidator::DoubleRangeValidator(double minimum, double maximum)
    : minimum_(std::min(minimum, maximum)),
      maximum_(std::max(minimum, maximum)),
      characters_(NumberCharacters(minimum_<0, maximum_> 0, true)) {}

bool DoubleRangeValidator::IsValidInput(std::string_view text, bool) {
  return OnlyCharactersOf(text, characters_);
}

std::optional<double> DoubleRangeValidator::ReadNumber(std::string_view text) {
  static const std::regex kNumber(R"(^[-+]?[0-9]*\.?[0-9]+$)");
  if (!std::regex_match(text.begin(), text.end(), kNumber)) return std::nullopt;
  // from_chars takes no leading plus, though the pattern does.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for a double is refused here too.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool DoubleRangeValidator::IsValid(std::string_view text) {
  if (!OnlyCharactersOf(text, characters_)) return false;
  const std::optional<double> value = ReadNumber(text);
  return value && *value >= minimum_ && *value <= maximum_;
}

std::string DoubleRangeValidator::GetErrorString() const {
  if (!errorText_.empty()) return errorText_;
  return fmt::format("value must be in range {:f} to {:f}", minimum_, maximum_);
}

std::vector<std::string> DoubleRangeValidator::ErrorReport() const { return {GetErrorString()}; }

}  // namespace qv::dlg
