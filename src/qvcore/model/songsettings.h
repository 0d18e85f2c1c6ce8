#pragma once
// Per-score presentation settings: bar numbering, the bar lines kept on staves whose bar
// lines are hidden, music-font sizes and the first page number. Read once from the
// configuration when a song is made; afterwards they belong to the score.

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class IConfig;

enum class BarNumberType : std::int32_t { None = 0, All = 1, First = 2, EveryN = 3, Custom = 4 };

// The exact (case-sensitive) name of a bar-number type; None for any other text.
[[nodiscard]] BarNumberType BarNumberTypeFromName(std::string_view name);
// "None", "All", "First", "EveryN", "Custom"; empty text for any other value.
[[nodiscard]] std::string_view BarNumberTypeName(std::int32_t type);

struct SongSettings {
  SongSettings() = default;
  explicit SongSettings(const IConfig& config);

  std::int32_t startBarNumber = 0;
  std::int32_t numberFromBar = 0;
  std::int32_t barNumberType = 0;  // a BarNumberType value
  std::int32_t barNumberInterval = 0;
  std::string customBarNumbers;
  bool showLeftBarLine = false;
  bool showRightBarLine = false;
  std::int32_t staveFontSize = 0;
  std::int32_t graceFontSize = 0;
  std::int32_t startPageNumber = 0;

  bool operator==(const SongSettings&) const = default;
};

}  // namespace qv
