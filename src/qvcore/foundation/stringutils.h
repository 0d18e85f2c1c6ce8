#pragma once
// Short texts for titles, lists and properties, and the integer reader of dialog fields.

#include <cstddef>
#include <string>
#include <string_view>

#include "qvcore/foundation/error.h"

namespace qv {

class StringUtils {
 public:
  // Shortens a text to about maxLength characters: a path keeps its first folder and its
  // file name around "...", other texts keep their last maxLength - 3 bytes (fewer when the
  // cut would split a UTF-8 character).
  [[nodiscard]] static std::string Abbreviate(std::string_view text, unsigned maxLength);
  // The first maxBytes bytes of a UTF-8 text, fewer when the cut would split a character.
  [[nodiscard]] static std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);
  // A text from outside as one log line: its first maxBytes bytes with every control byte
  // written as \n, \r, \t or \xHH (a backslash as \\), and " ... (N bytes)" when it was cut, so
  // the text can neither flood the log nor forge a line of it.
  [[nodiscard]] static std::string LoggedText(std::string_view text, std::size_t maxBytes = 120);

  // UTF-8 to UTF-16. Bytes that are not valid UTF-8 are taken as Windows-1252 (the narrow
  // text rule), so the conversion never fails.
  [[nodiscard]] static std::u16string Utf8ToWide(std::string_view text);
  // UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, so the result is always valid.
  [[nodiscard]] static std::string WideToUtf8(std::u16string_view text);
};

// A yes-or-no property as objects list it: "1" or "0".
[[nodiscard]] inline std::string FlagText(bool value) { return value ? "1" : "0"; }

// True for the second and later bytes of a UTF-8 character.
[[nodiscard]] constexpr bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// True when both hold the same bytes once A-Z are taken as a-z; other bytes, UTF-8 ones
// included, must match exactly.
[[nodiscard]] bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Reads a decimal integer as the standard conversion does (leading white space, optional
// sign, digits up to the first other character); -1 when the text holds no number.
// A number outside the int range is an error, never an exception.
[[nodiscard]] Expected<int> ParseInt(std::string_view text);

// True when a typed number starts with "+" or "-": a change to apply, not a value to set.
[[nodiscard]] bool StartsWithSign(std::string_view text);

}  // namespace qv
