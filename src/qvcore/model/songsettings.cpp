/*
 * Fills a new song's settings from the configuration, with a fallback for each key, and translates
 * bar-number types between names and numbers. One name table serves both directions.
 */
#include "qvcore/model/songsettings.h"

#include <array>

#include "qvcore/foundation/iconfig.h"

namespace qv {

namespace {

// A name's index is its enum value, so the order must match BarNumberType: "First" at index 2 is
// BarNumberType::First.
constexpr std::array<std::string_view, 5> kBarNumberTypeNames{"None", "All", "First", "EveryN",
                                                              "Custom"};

}  // namespace

BarNumberType BarNumberTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kBarNumberTypeNames.size(); ++i) {
    if (kBarNumberTypeNames[i] == name) return static_cast<BarNumberType>(i);
  }
  return BarNumberType::None;
}

std::string_view BarNumberTypeName(std::int32_t type) {
  // Settings keep the type as a plain integer, so both ends are checked before indexing: 4 gives
  // "Custom", while -1 and 5 give empty text.
  if (type < 0 || type >= static_cast<std::int32_t>(kBarNumberTypeNames.size())) return {};
  return kBarNumberTypeNames[static_cast<std::size_t>(type)];
}

// The fallback name "All" gives type 1, but a configured name that is not in the table, such as
// "all", gives None.
SongSettings::SongSettings(const IConfig& config)
    : startBarNumber(config.GetInt32("Defaults.StartBarNumber", 1)),
      numberFromBar(config.GetInt32("Defaults.NumberFromBar", 1)),
      barNumberType(static_cast<std::int32_t>(
          BarNumberTypeFromName(config.GetString("Defaults.BarNumberType", "All")))),
      barNumberInterval(config.GetInt32("Defaults.BarNumberInterval", 1)),
      customBarNumbers(config.GetString("Defaults.CustomBarNumbers", "")),
      showLeftBarLine(config.GetBool("Defaults.AlwaysShowLeftBarLine", true)),
      showRightBarLine(config.GetBool("Defaults.AlwaysShowRightBarLine", true)),
      staveFontSize(config.GetInt32("Display.StaveFontSize", 199)),
      graceFontSize(config.GetInt32("Display.GraceFontSize", 50)),
      startPageNumber(config.GetInt32("Display.StartPageNumber", 1)) {}

}  // namespace qv
