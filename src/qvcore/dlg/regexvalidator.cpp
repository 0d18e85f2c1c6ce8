/*
 * Tests texts against two patterns, a looser moment-by-moment one for typing and one for the
 * finished text, both through the same search.
 */
#include "qvcore/dlg/regexvalidator.h"

#include "common/log.h"

namespace qv::dlg {
namespace {

// The pattern is compiled on each call. A std::regex_error is logged and turned into a refusal, so
// a bad pattern does not throw out of the validator.
bool Found(const std::string& pattern, std::string_view text) {
  try {
    const std::regex expression(pattern, std::regex::ECMAScript);
    return std::regex_search(text.begin(), text.end(), expression);
  } catch (const std::regex_error& error) {
    QV_LOG_ERROR("validator pattern {} does not compile: {}", pattern, error.what());
    return false;
  }
}

}  // namespace

RegexValidator::RegexValidator(std::string wholePattern, std::string keyPattern,
                               std::string message)
    : wholePattern_(std::move(wholePattern)),
      keyPattern_(std::move(keyPattern)),
      message_(std::move(message)) {}

bool RegexValidator::IsValidInput(std::string_view text, bool) { return Found(keyPattern_, text); }

bool RegexValidator::IsValid(std::string_view text) { return Found(wholePattern_, text); }

std::vector<std::string> RegexValidator::ErrorReport() const {
  // An empty message selects the general one, which quotes the whole pattern.
  if (!message_.empty()) return {message_};
  return {"value does not match expression " + wholePattern_};
}

}  // namespace qv::dlg
