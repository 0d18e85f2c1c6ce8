/*
 * Moves the score and ruler colours between their packed words and the configuration, one integer
 * per component. Load and Save walk the same table, and the read and write helpers build their
 * keys with the same function, so whatever Save stores is found again by Load.
 */
#include "qvcore/records/screencolours.h"

#include "qvcore/foundation/iconfig.h"

namespace qv::records {
namespace {

struct ColourRow {
  ColorRef ScreenColours::*field;
  std::string_view name;
  std::int32_t red;
  std::int32_t green;
  std::int32_t blue;
};

// Supplies the default components too. The size is explicit, so dropping a row without lowering it
// leaves a null member pointer for Load and Save to follow.
constexpr std::array<ColourRow, 8> kColours{{
    {&ScreenColours::page, "PageColor", 255, 255, 255},
    {&ScreenColours::margin, "MarginColor", 252, 252, 252},
    {&ScreenColours::handle, "HandleColor", 255, 0, 0},
    {&ScreenColours::highlight, "HighlightColor", 0, 0, 255},
    {&ScreenColours::rulerDivision, "RulerDivisionColor", 0, 0, 0},
    {&ScreenColours::rulerTriplet, "RulerTripletColor", 0, 255, 0},
    {&ScreenColours::rulerBar, "RulerBarColor", 255, 0, 0},
    {&ScreenColours::rulerMarker, "RulerMarkerColor", 0, 0, 0},
}};

std::string ColourKey(const std::string& name, const char* component) {
  return "Colors." + name + "." + component;
}

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
std::uint8_t LowByte(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xff); }

}  // namespace

ColorRef ReadColour(const IConfig& config, const std::string& name, std::int32_t red,
                    std::int32_t green, std::int32_t blue) {
  return MakeColorRef(LowByte(config.GetInt32(ColourKey(name, "red"), red)),
                      LowByte(config.GetInt32(ColourKey(name, "green"), green)),
                      LowByte(config.GetInt32(ColourKey(name, "blue"), blue)));
}

void WriteColour(IConfig& config, const std::string& name, ColorRef colour) {
  // The casts keep the low eight bits after each shift: 0x00FF8000 is stored as red 0, green 128,
  // blue 255.
  config.SetUInt8(ColourKey(name, "red"), static_cast<std::uint8_t>(colour));
  config.SetUInt8(ColourKey(name, "green"), static_cast<std::uint8_t>(colour >> 8));
  config.SetUInt8(ColourKey(name, "blue"), static_cast<std::uint8_t>(colour >> 16));
}

void ScreenColours::Load(const IConfig& config) {
  for (const auto& row : kColours) {
    this->*row.field = ReadColour(config, std::string(row.name), row.red, row.green, row.blue);
  }
}

void ScreenColours::Save(IConfig& config) const {
  for (const auto& row : kColours) WriteColour(config, std::string(row.name), this->*row.field);
}

}  // namespace qv::records
