#include "qvcore/dlg/digitsonlyvalidator.h"

#include <algorithm>
#include <cctype>

namespace qv::dlg {

bool DigitsOnlyValidator::IsValidInput(std::string_view text, bool /*suppressFill*/) {
  return std::ranges::all_of(
      text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace qv::dlg
