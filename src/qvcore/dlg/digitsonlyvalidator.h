#pragma once
// The number style of an edit: only digits may be typed. It refuses no whole text, so a
// value set by the program stands as it is.

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class DigitsOnlyValidator final : public Validator {
 public:
  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
};

}  // namespace qv::dlg
