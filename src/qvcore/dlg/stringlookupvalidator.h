#pragma once
// A text that must equal one of a list of strings exactly, case included; typing is free.

#include <string>
#include <vector>

#include "qvcore/dlg/ihaserrorstring.h"
#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class StringLookupValidator final : public Validator, public IHasErrorString {
 public:
  explicit StringLookupValidator(std::vector<std::string> strings);

  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
  [[nodiscard]] std::vector<std::string> ErrorReport() const override;
  // "value must be selected from dropdown" unless replaced.
  [[nodiscard]] std::string GetErrorString() const override;
  void SetErrorString(std::string text) { errorText_ = std::move(text); }
  [[nodiscard]] bool Lookup(std::string_view text) const;

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override { return Lookup(text); }

 private:
  std::vector<std::string> strings_;  // ascending byte order
  std::string errorText_;
};

}  // namespace qv::dlg
