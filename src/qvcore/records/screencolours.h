#pragma once
// The eight screen colours of the score view and the rulers, kept as GDI colour words
// 0x00BBGGRR and stored as Colors.<name>.red, .green and .blue.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class IConfig;

// A GDI colour word: red in the low byte, green in the second, blue in the third.
using ColorRef = std::uint32_t;

[[nodiscard]] constexpr ColorRef MakeColorRef(std::uint8_t red, std::uint8_t green,
                                              std::uint8_t blue) {
  return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}

}  // namespace qv

namespace qv::records {

struct ScreenColours {
  ColorRef page = 0;
  ColorRef margin = 0;
  ColorRef handle = 0;
  ColorRef highlight = 0;
  ColorRef rulerDivision = 0;
  ColorRef rulerTriplet = 0;
  ColorRef rulerBar = 0;
  ColorRef rulerMarker = 0;

  // Reads the eight colours; a missing component takes its default.
  void Load(const IConfig& config);
  // Writes all 24 components.
  void Save(IConfig& config) const;

  bool operator==(const ScreenColours&) const = default;
};

// Each component read as a 32-bit integer (default when missing or unreadable), low byte kept.
[[nodiscard]] ColorRef ReadColour(const IConfig& config, const std::string& name, std::int32_t red,
                                  std::int32_t green, std::int32_t blue);
// Each byte of the colour written as an unsigned 8-bit component.
void WriteColour(IConfig& config, const std::string& name, ColorRef colour);

}  // namespace qv::records
