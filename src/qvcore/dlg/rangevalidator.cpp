/*
 * Checks integers in two stages: keystrokes are tested for allowed characters only, and the whole
 * text for its value.
 */
#include "qvcore/dlg/rangevalidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "qvcore/dlg/filtercharacters.h"

namespace qv::dlg {

// Limits given in reverse are swapped, so 15 and 0 mean 0 to 15. The characters depend on the
// sorted limits, which are declared, and so initialised, before them.
RangeValidator::RangeValidator(int minimum, int maximum)
    : minimum_(std::min(minimum, maximum)),
      maximum_(std::max(minimum, maximum)),
      characters_(NumberCharacters(minimum_<0, maximum_> 0, false)) {}

// The range is not tested here: for 10 to 20, the "1" on the way to "15" must be allowed.
bool RangeValidator::IsValidInput(std::string_view text, bool) {
  return OnlyCharactersOf(text, characters_);
}

bool RangeValidator::IsValid(std::string_view text) {
  if (!OnlyCharactersOf(text, characters_ + " ")) return false;
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return true;
  std::string_view number = text.substr(start);
  if (number.front() == '+') number.remove_prefix(1);
  // Read in 64 bits, so 3000000000 still parses and is then refused by the range.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::invalid_argument) return true;  // no number: the text passes
  if (error == std::errc::result_out_of_range) return false;
  (void)end;
  return value >= minimum_ && value <= maximum_;
}

std::string RangeValidator::GetErrorString() const {
  if (!errorText_.empty()) return errorText_;
  return fmt::format("value must be in range {} to {}", minimum_, maximum_);
}

std::vector<std::string> RangeValidator::ErrorReport() const { return {GetErrorString()}; }

}  // namespace qv::dlg
