#pragma once
// A font description with the fields of a Windows LOGFONT. A negative height is the em
// (character height), a positive height the cell height (ascent + descent), in logical units.

#include <cstdint>
#include <string>

namespace qv::gdi {

struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // UTF-8

  bool operator==(const LogFont&) const = default;
};

}  // namespace qv::gdi
