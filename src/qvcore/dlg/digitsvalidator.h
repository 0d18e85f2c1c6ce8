#pragma once
// An edit that takes digits only: a keystroke leaving any other character is undone. The
// whole text is not checked; a form that reads a number refuses an empty text at OK.

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class DigitsValidator final : public Validator {
 public:
  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
};

}  // namespace qv::dlg
