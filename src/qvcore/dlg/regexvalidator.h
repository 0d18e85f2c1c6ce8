#pragma once
// A text in which a pattern must be found (a search: patterns meaning the whole text anchor
// themselves with "^" and "$"); one pattern for the whole text, one for each keystroke.

#include <regex>
#include <string>

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class RegexValidator final : public Validator {
 public:
  // ECMAScript patterns; a pattern that does not compile refuses every text.
  RegexValidator(std::string wholePattern, std::string keyPattern, std::string message);

  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
  // The message, or "value does not match expression <whole pattern>".
  [[nodiscard]] std::vector<std::string> ErrorReport() const override;

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override;

 private:
  std::string wholePattern_;
  std::string keyPattern_;
  std::string message_;
};

}  // namespace qv::dlg
