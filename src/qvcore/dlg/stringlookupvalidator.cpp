/*
 * Accepts a text when a binary search finds it in a list sorted once at construction; the search
 * depends on that order, so the sort must stay.
 */
#include "qvcore/dlg/stringlookupvalidator.h"

#include <algorithm>

namespace qv::dlg {

StringLookupValidator::StringLookupValidator(std::vector<std::string> strings)
    : strings_(std::move(strings)) {
  std::sort(strings_.begin(), strings_.end());
}

// Half-typed text has to pass, since a prefix of a listed string need not be listed.
bool StringLookupValidator::IsValidInput(std::string_view, bool) { return true; }

bool StringLookupValidator::Lookup(std::string_view text) const {
  return std::binary_search(strings_.begin(), strings_.end(), text);
}

std::string StringLookupValidator::GetErrorString() const {
  return errorText_.empty() ? "value must be selected from dropdown" : errorText_;
}

std::vector<std::string> StringLookupValidator::ErrorReport() const { return {GetErrorString()}; }

}  // namespace qv::dlg
