#pragma once
// An integer range: typing admits digits and a sign the range allows; the whole text, read as
// a decimal number after leading blanks, must lie in minimum..maximum. A text without a number
// passes.

#include <string>

#include "qvcore/dlg/ihaserrorstring.h"
#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class RangeValidator final : public Validator, public IHasErrorString {
 public:
  RangeValidator(int minimum, int maximum);

  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
  [[nodiscard]] std::vector<std::string> ErrorReport() const override;
  // "value must be in range <min> to <max>" unless replaced.
  [[nodiscard]] std::string GetErrorString() const override;
  void SetErrorString(std::string text) { errorText_ = std::move(text); }

  [[nodiscard]] int Minimum() const { return minimum_; }
  [[nodiscard]] int Maximum() const { return maximum_; }

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override;

 private:
  int minimum_;
  int maximum_;
  std::string characters_;
  std::string errorText_;
};

}  // namespace qv::dlg
