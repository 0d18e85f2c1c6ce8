/*
 * Passes a text only if its characters all come from NumberCharacters with its three options off.
 */
#include "qvcore/dlg/digitsvalidator.h"

#include "qvcore/dlg/filtercharacters.h"

namespace qv::dlg {

bool DigitsValidator::IsValidInput(std::string_view text, bool) {
  return OnlyCharactersOf(text, NumberCharacters(false, false, false));
}

}  // namespace qv::dlg
