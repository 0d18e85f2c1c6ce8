/*
 * Converts text between UTF-8 and a single-byte code page. Both directions first test whether the
 * input is valid UTF-8: NarrowToUtf8 returns such input unchanged, while Utf8ToNarrow converts
 * only such input. The table for bytes 0x80 to 0x9F serves both ways, by index for decoding and by
 * search for encoding. Conversion is all or nothing, so a result never mixes the two encodings.
 */
#include "qvcore/foundation/narrowtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace qv::io {
namespace {

// Code points of the bytes 0x80..0x9F; 0 where the code page leaves a byte undefined (those
// bytes are taken as the C1 control of the same number).
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside the table a byte is its own code point: 0xE9 gives U+00E9, whereas 0x80 gives U+20AC.
char32_t CodePointOfByte(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
    return kHighControls[byte - 0x80];
  return byte;
}

std::optional<std::uint8_t> ByteOfCodePoint(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  const auto* found = std::find(kHighControls.begin(), kHighControls.end(), c);
  if (found != kHighControls.end() && c != 0)
    return static_cast<std::uint8_t>(0x80 + (found - kHighControls.begin()));
  // Byte 0x81 is undefined in the table, so U+0081 maps back to it. U+0080 gets no byte, because
  // 0x80 already stands for U+20AC.
  if (c >= 0x80 && c < 0xA0 && kHighControls[c - 0x80] == 0) return static_cast<std::uint8_t>(c);
  return std::nullopt;
}

}  // namespace

// Six bits go into each continuation byte: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Checks nothing itself: the text must have passed IsValidUtf8 and "at" must be the first byte of
// a character, or the loop could read past the end.
std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    c = (c << 6) | (static_cast<std::uint8_t>(text[at + i]) & 0x3F);
  return {c, length};
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
      length = 1;
    else if (lead >= 0xC2 && lead < 0xE0)
      length = 2, minimum = 0x80;
    else if (lead >= 0xE0 && lead < 0xF0)
      length = 3, minimum = 0x800;
    else if (lead >= 0xF0 && lead < 0xF5)
      length = 4, minimum = 0x10000;
    else
      return false;
    // A character cut off by the end of the text is refused before its bytes are read.
    if (bytes.size() - i < length) return false;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and
    // values past U+10FFFF fail here as well.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string NarrowToUtf8(std::string_view bytes) {
  // Byte E9 at the end of "caf" announces two more bytes that are missing, so that text is taken
  // as narrow and becomes "café".
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char byte : bytes) AppendUtf8(out, CodePointOfByte(static_cast<std::uint8_t>(byte)));
  return out;
}

// "é" becomes the byte E9. "Ã©" would become C3 A9, which NarrowToUtf8 would take for "é", so it
// is returned as UTF-8 instead.
std::string Utf8ToNarrow(std::string_view text) {
  if (!IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto [c, length] = DecodeUtf8At(text, at);
    const auto byte = ByteOfCodePoint(c);
    // A single character without a byte keeps the whole text in UTF-8, dropping what was converted
    // so far.
    if (!byte) return std::string(text);
    out += static_cast<char>(*byte);
    at += length;
  }
  // Bytes that would read back as UTF-8 stay in UTF-8, so the text round-trips.
  return IsValidUtf8(out) && out != text ? std::string(text) : out;
}

}  // namespace qv::io
