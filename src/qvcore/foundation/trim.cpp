/*
 * Finds the outermost characters to keep and returns a copy of what lies between them.
 */
#include "qvcore/foundation/trim.h"

namespace qv::io {

std::string Trim(std::string_view text, std::string_view characters) {
  const auto first = text.find_first_not_of(characters);
  // Without this exit, substr would be given npos as its start and throw.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(characters);
  return std::string(text.substr(first, last - first + 1));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
  const auto last = text.find_last_not_of(characters);
  return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

}  // namespace qv::io
