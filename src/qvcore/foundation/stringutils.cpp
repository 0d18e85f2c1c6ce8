/*
 * Shortens texts, escapes them for the log, converts between UTF-8 and UTF-16 and reads integers,
 * keeping no state between calls. Cuts made by length step over continuation bytes: forward when
 * the end of a text is kept, backward when its beginning is. Conversion to UTF-16 first makes the
 * input valid UTF-8, so its decoding loop needs no error path.
 */
#include "qvcore/foundation/stringutils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "qvcore/foundation/narrowtext.h"

namespace qv {

std::string StringUtils::Abbreviate(std::string_view text, unsigned maxLength) {
  if (text.size() <= maxLength) return std::string{text};
  const auto first = text.find_first_of("\\/");
  const auto last = text.find_last_of("\\/");
  // Needs two separate slashes. With a limit of 10, "songs/old/b/a.qv" becomes "songs/.../a.qv",
  // 14 bytes: the limit is not applied again to this form.
  if (first != std::string_view::npos && first < last)
    return fmt::format("{}...{}", text.substr(0, first + 1), text.substr(last));
  // The test keeps the unsigned subtraction from wrapping; a limit of 3 or less leaves just "...".
  const std::size_t kept = maxLength > 3 ? maxLength - 3 : 0;
  // UTF-8: a tail that would begin inside a character begins after it.
  std::size_t start = text.size() - kept;
  while (start < text.size() && IsUtf8Continuation(text[start])) ++start;
  return fmt::format("...{}", text.substr(start));
}

std::string_view StringUtils::Utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // Looks at the first byte left out: if it continues a character, the cut moves back to that
  // character's start. A two-byte character with a limit of 1 gives an empty text.
  std::size_t cut = maxBytes;
  while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
  return text.substr(0, cut);
}

std::string StringUtils::LoggedText(std::string_view text, std::size_t maxBytes) {
  std::string logged;
  for (const char byte : Utf8Prefix(text, maxBytes)) {
    // Where char is signed, bytes from 0x80 up would compare as less than 0x20 and UTF-8 letters
    // would be escaped.
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '\n') {
      logged += "\\n";
    } else if (byte == '\r') {
      logged += "\\r";
    } else if (byte == '\t') {
      logged += "\\t";
    } else if (byte == '\\') {
      logged += "\\\\";
    } else if (code < 0x20 || code == 0x7F) {
      logged += fmt::format("\\x{:02X}", code);
    } else {
      logged += byte;
    }
  }
  if (text.size() > maxBytes) logged += fmt::format(" ... ({} bytes)", text.size());
  return logged;
}

std::u16string StringUtils::Utf8ToWide(std::string_view text) {
  const std::string valid = io::NarrowToUtf8(text);
  std::u16string wide;
  wide.reserve(valid.size());
  for (std::size_t at = 0; at < valid.size();) {
    const auto [c, length] = io::DecodeUtf8At(valid, at);
    if (c < 0x10000) {
      wide += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its low ten bits 0x200 give
      // DE00.
      wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    at += length;
  }
  return wide;
}

std::string StringUtils::WideToUtf8(std::u16string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      io::AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      // The low half was used with its high half, so it must not be met again as unpaired.
      ++i;
    } else {
      io::AppendUtf8(out, high || low ? kReplacement : char32_t{unit});
    }
  }
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

Expected<int> ParseInt(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  if (start < text.size() && text[start] == '+') {
    ++start;
    // from_chars takes a minus but no plus, so the plus is skipped by hand; without this test
    // "+-5" would read as -5.
    if (start < text.size() && text[start] == '-') return -1;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // The text "-1" gives the same result, so the value alone does not tell a caller that no number
  // was found.
  if (error == std::errc::invalid_argument) return -1;
  if (error == std::errc::result_out_of_range)
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "stoi argument out of range"));
  return value;
}

bool StartsWithSign(std::string_view text) {
  return !text.empty() && (text.front() == '+' || text.front() == '-');
}

}  // namespace qv
