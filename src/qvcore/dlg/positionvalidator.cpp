/*
 * Accepts a text if ParsePosition reads it; otherwise keeps the parser's description, after the
 * label, for ErrorReport.
 */
#include "qvcore/dlg/positionvalidator.h"

#include <fmt/format.h>

#include "qvcore/model/parseposition.h"

namespace qv::dlg {

bool PositionValidator::IsValid(std::string_view text) {
  const auto position = ParsePosition(text, 0);
  if (position) return true;
  report_ = fmt::format("{}: {}", label_, position.error().description);
  return false;
}

}  // namespace qv::dlg
