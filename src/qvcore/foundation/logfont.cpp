/*
 * Moves a face name between a string and the fixed 32-byte, zero-padded field.
 */
#include "qvcore/foundation/logfont.h"

#include <algorithm>

namespace qv {

std::string_view LogFont::FaceName() const {
  const auto end = std::ranges::find(faceName, '\0');
  return {faceName.data(), static_cast<std::size_t>(end - faceName.begin())};
}

void LogFont::SetFaceName(std::string_view face) {
  // Clearing first keeps remains of a longer old name out of the byte-exact comparison.
  faceName.fill('\0');
  // One byte is kept back for the terminator.
  const auto length = std::min(face.size(), kFaceNameSize - 1);
  std::ranges::copy(face.substr(0, length), faceName.begin());
}

LogFont LogFont::WithFaceName(std::string_view face) const {
  LogFont copy = *this;
  copy.SetFaceName(face);
  return copy;
}

}  // namespace qv
