#pragma once
// The number style of an edit: only digits may be typed. A keystroke is judged by what it puts
// in, so other characters the program put there (a position "3:1:0") stay editable, and no
// whole text is refused: a value set by the program stands as it is.

#include <memory>

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class DigitsOnlyValidator final : public Validator {
 public:
  // A text typed into an empty edit: digits only.
  [[nodiscard]] bool IsValidInput(std::string_view text, bool suppressFill) override;
  // The characters the keystroke put between what it kept of before: digits only (a
  // deletion puts in none).
  [[nodiscard]] bool IsValidKeystroke(std::string_view before, std::string_view after,
                                      bool suppressFill) override;
};

// A count typed with digits only: on OK a number past the int range is refused with the range
// message ("value must be in range 0 to 2147483647").
[[nodiscard]] std::shared_ptr<Validator> MakeDigitsWithinIntValidator();

}  // namespace qv::dlg
