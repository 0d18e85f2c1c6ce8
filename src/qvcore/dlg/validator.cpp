/*
 * Accepts everything by default; Check looks at the required flag first, so an empty text in a
 * required field never reaches IsValid.
 */
#include "qvcore/dlg/validator.h"

namespace qv::dlg {

bool Validator::IsValidInput(std::string_view, bool) { return true; }

bool Validator::IsValidKeystroke(std::string_view, std::string_view after, bool suppressFill) {
  return IsValidInput(after, suppressFill);
}

bool Validator::IsValid(std::string_view) { return true; }

bool Validator::Check(std::string_view text) {
  if (required_ && text.empty()) return false;
  return IsValid(text);
}

}  // namespace qv::dlg
