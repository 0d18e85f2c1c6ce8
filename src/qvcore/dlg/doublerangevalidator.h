#pragma once
// A decimal range: typing admits digits, "." and a sign the range allows; the whole text must
// be a plain decimal number ("-1.5", ".5"; not "5." nor empty) in minimum..maximum.

#include <optional>
#include <string>

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class DoubleRangeValidator final : public Validator {
 public:
  // The smaller limit becomes the minimum.
  DoubleRangeValidator(double minimum, double maximum);

  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
  [[nodiscard]] std::vector<std::string> ErrorReport() const override;
  // "value must be in range <min> to <max>" with six decimals, unless replaced.
  [[nodiscard]] std::string GetErrorString() const;
  void SetErrorString(std::string text) { errorText_ = std::move(text); }

  // The number a text holds when it has the plain decimal form; empty otherwise.
  [[nodiscard]] static std::optional<double> ReadNumber(std::string_view text);

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override;

 private:
  double minimum_;
  double maximum_;
  std::string characters_;
  std::string errorText_;
};

}  // namespace qv::dlg
