/*
 * Reads a font symbol map from a JSON file and installs it in FontUtils. ParseFontSymbolMap loads
 * the whole file and hands each entry to AddEntry, which keys it by the index of its symbol name.
 * File and JSON errors throw before the installed map is touched, and an empty result leaves that
 * map in place too.
 */
#include "supportfiles/fontsymbolmapreader.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace qv::io {

namespace {

using Json = nlohmann::json;

// Halves away from zero, as the file's numbers may carry fractions.
std::int32_t RoundedHalfAway(const Json& number) {
  // 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<std::int32_t>(std::lround(number.get<double>()));
}

std::int32_t OptionalNumber(const Json& entry, const char* member) {
  return entry.contains(member) ? RoundedHalfAway(entry.at(member)) : 0;
}

// Both coordinates or none, so a half-given hot spot does not pass for one with a 0.
std::optional<geom::Point<std::int32_t>> HotSpot(const Json& entry) {
  if (!entry.contains("xOffsetHotSpotAsPercentage")) return std::nullopt;
  if (!entry.contains("yOffsetHotSpotAsPercentage")) return std::nullopt;
  return geom::Point<std::int32_t>{RoundedHalfAway(entry.at("xOffsetHotSpotAsPercentage")),
                                   RoundedHalfAway(entry.at("yOffsetHotSpotAsPercentage"))};
}

// All four sides or none; reading stops at the first one missing.
std::optional<geom::Rect<std::int32_t>> Extent(const Json& entry) {
  static constexpr const char* kSides[] = {"leftExtentAsPercentage", "topExtentAsPercentage",
                                           "rightExtentAsPercentage", "bottomExtentAsPercentage"};
  // Filled in the order of kSides, which must match Rect's fields because the values are handed
  // over by position.
  std::int32_t values[4] = {};
  for (int side = 0; side < 4; ++side) {
    if (!entry.contains(kSides[side])) return std::nullopt;
    values[side] = RoundedHalfAway(entry.at(kSides[side]));
  }
  return geom::Rect<std::int32_t>{values[0], values[1], values[2], values[3]};
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in{path, std::ios::binary};
  if (!in) throw std::runtime_error("unable to open " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is not caught here; its empty text makes Json::parse throw.
  if (in.bad()) throw std::runtime_error("unable to read " + path.string());
  return text.str();
}

void AddEntry(FontUtils::SymbolMap& map, const Json& entry) {
  // An incomplete entry is skipped and the others are still read.
  if (!entry.is_object() || !entry.contains("name") || !entry.contains("index")) return;
  const auto name = entry.at("name").get<std::string>();
  const std::int32_t index = RoundedHalfAway(entry.at("index"));
  const geom::Point<std::int32_t> offset{OptionalNumber(entry, "xOffsetAsPercent"),
                                         OptionalNumber(entry, "yOffsetAsPercent")};
  auto hotSpot = HotSpot(entry);
  auto extent = Extent(entry);
  std::string font = entry.contains("fontName") ? entry.at("fontName").get<std::string>() : "";
  // The first entry for an index wins; a later one with the same index is dropped.
  map.try_emplace(FontUtils::SymbolIndexFromName(name), index, offset, hotSpot, extent,
                  std::move(font));
}

}  // namespace

FontUtils::SymbolMap ParseFontSymbolMap(const std::filesystem::path& path) {
  Json root = Json::parse(ReadWholeFile(path));
  // Indexing a missing member inserts null, and reading null as a string throws. The default font
  // name is therefore required, though its value is not kept.
  Json& fontSymbolMap = root["fontSymbolMap"];
  (void)fontSymbolMap["defaultFontName"].get<std::string>();
  const Json& entries = fontSymbolMap["symbolMap"];
  FontUtils::SymbolMap map;
  // A missing symbolMap is null here and gives an empty map; for an object, the loop visits its
  // values.
  if (entries.is_array() || entries.is_object()) {
    for (const Json& entry : entries) AddEntry(map, entry);
  }
  return map;
}

void ReadFontSymbolMap(const std::filesystem::path& path) {
  auto map = ParseFontSymbolMap(path);
  if (!map.empty()) FontUtils::ReplaceSymbolMap(std::move(map));
}

}  // namespace qv::io
