/*
 * Accepts a keystroke by cutting out the characters it added and testing those alone, while a
 * whole text is tested from end to end. The factory at the end pairs this check with an int range
 * and demands both.
 */
#include "qvcore/dlg/digitsonlyvalidator.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {
namespace {

bool AllDigits(std::string_view text) {
  // The cast keeps a negative char out of isdigit, where it would be undefined behaviour; an empty
  // text passes.
  return std::ranges::all_of(
      text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// What after holds between the longest start and end it shares with before.
std::string_view InsertedPart(std::string_view before, std::string_view after) {
  const auto keptStart = std::ranges::mismatch(before, after).in1;
  const auto start = static_cast<std::size_t>(keptStart - before.begin());
  std::size_t end = 0;
  // Counting stops where the shared start begins, so no character is kept twice: "11" to "111" has
  // start 2 and end 0 and leaves "1", while "3:1:0" to "3:12:0" leaves "2".
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end])
    ++end;
  return after.substr(start, after.size() - start - end);
}

}  // namespace

bool DigitsOnlyValidator::IsValidInput(std::string_view text, bool) { return AllDigits(text); }

bool DigitsOnlyValidator::IsValidKeystroke(std::string_view before, std::string_view after, bool) {
  return AllDigits(InsertedPart(before, after));
}

std::shared_ptr<Validator> MakeDigitsWithinIntValidator() {
  return std::make_shared<CompositeValidator>(
      std::vector<std::shared_ptr<Validator>>{
          std::make_shared<DigitsOnlyValidator>(),
          std::make_shared<RangeValidator>(0, std::numeric_limits<int>::max())},
      CompositeValidator::kAll);
}

}  // namespace qv::dlg
