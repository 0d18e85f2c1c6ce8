#pragma once
// A font description with the fields and sizes of the Windows narrow LOGFONT record: what
// text objects store, score files carry and the drawing layer turns into a font.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct LogFont {
  static constexpr std::size_t kFaceNameSize = 32;  // terminator included

  std::int32_t height = 0;  // < 0: character height (em); > 0: cell height; units per caller
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 100 thin .. 400 normal .. 700 bold .. 900
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::array<char, kFaceNameSize> faceName{};  // UTF-8 bytes, zero-terminated

  // The face up to its terminator (all 32 bytes when a stored record has none).
  [[nodiscard]] std::string_view FaceName() const;
  // Stores at most 31 bytes of the face and clears the rest of the field.
  void SetFaceName(std::string_view face);
  // A copy with the face stored as SetFaceName stores it.
  [[nodiscard]] LogFont WithFaceName(std::string_view face) const;

  // Byte-exact equality of every field, including bytes after the face's terminator.
  bool operator==(const LogFont&) const = default;
};

}  // namespace qv
