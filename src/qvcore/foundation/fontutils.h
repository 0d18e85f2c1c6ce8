#pragma once
// The process-wide music-symbol map (symbol id -> glyph of a music font), the table of
// symbol names, and the conversions of stored font heights into page units.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "qvcore/foundation/geometry.h"

namespace qv {

// The id of a music symbol: one character of a music font. 129 values are valid, 0 is none.
using SymbolIndex = std::int32_t;

}  // namespace qv

namespace qv::FontUtils {

// Face of the secondary music font, named by the entries that live there.
inline constexpr std::string_view kSecondaryMusicFontName = "QV3 Symbols2";

// Where and how one symbol is drawn. Offsets, hot spots and extents are in percent of the
// glyph's extent.
struct SymbolGlyph {
  std::int32_t glyphIndex = 0;       // character code in the music font
  geom::Point<std::int32_t> offset;  // placement offset, x then y
  std::optional<geom::Point<std::int32_t>> hotSpot;
  std::optional<geom::Rect<std::int32_t>> extent;
  std::string fontName;  // empty: primary music font; else secondary

  SymbolGlyph() = default;
  explicit SymbolGlyph(std::int32_t glyph) : glyphIndex(glyph) {}
  SymbolGlyph(std::int32_t glyph, geom::Point<std::int32_t> offsetPercent)
      : glyphIndex(glyph), offset(offsetPercent) {}
  SymbolGlyph(std::int32_t glyph, geom::Point<std::int32_t> offsetPercent,
              geom::Point<std::int32_t> hotSpotPercent)
      : glyphIndex(glyph), offset(offsetPercent), hotSpot(hotSpotPercent) {}
  SymbolGlyph(std::int32_t glyph, geom::Point<std::int32_t> offsetPercent, std::string font)
      : glyphIndex(glyph), offset(offsetPercent), fontName(std::move(font)) {}
  SymbolGlyph(std::int32_t glyph, geom::Point<std::int32_t> offsetPercent,
              std::optional<geom::Point<std::int32_t>> hotSpotPercent,
              std::optional<geom::Rect<std::int32_t>> extentPercent, std::string font)
      : glyphIndex(glyph),
        offset(offsetPercent),
        hotSpot(hotSpotPercent),
        extent(extentPercent),
        fontName(std::move(font)) {}

  bool operator==(const SymbolGlyph&) const = default;
};

using SymbolMap = std::map<SymbolIndex, SymbolGlyph>;

// One valid symbol id with its name as the font-symbol map file writes it.
struct SymbolName {
  SymbolIndex id;
  std::string_view name;
};

// The 129 valid symbol ids in ascending order with their lower-case names.
[[nodiscard]] std::span<const SymbolName> SymbolNames();

// The built-in map: every id draws its own code from the primary font, but for a few entries.
[[nodiscard]] SymbolMap DefaultSymbolMap();

// The process-wide map, filled with the built-in map before first use.
[[nodiscard]] const SymbolMap& GetSymbolMap();
// Puts a map in place of the whole process-wide map (the font-symbol map reader's job).
void ReplaceSymbolMap(SymbolMap map);

// The entry's glyph code; 0 when the map has no entry for the id.
[[nodiscard]] std::int32_t GetSymbolGlyph(SymbolIndex id);
// The entry's font face; empty when the map has no entry (or the primary font holds it).
[[nodiscard]] std::string GetSymbolFontName(SymbolIndex id);
// The entry's offset in percent; (0, 0) when the map has no entry.
[[nodiscard]] geom::Point<std::int32_t> GetSymbolOffset(SymbolIndex id);

// The code itself when it is a valid symbol id, else 0.
[[nodiscard]] std::int32_t CheckSymbolCode(std::int32_t code);
// The id of a name, ASCII letters compared without case; 0 for an unknown name.
[[nodiscard]] SymbolIndex SymbolIndexFromName(std::string_view name);

// Converts a stored font height (lfHeight) into page units (1270 per inch).
using FontHeightFunction = std::function<int(int)>;

// A height in points becomes a negative page-unit height (a GDI character height).
[[nodiscard]] int PointsToPageUnits(int points);
// A height in pixels at 96 per inch becomes whole points, then page units with the sign turned.
[[nodiscard]] int PixelsToPageUnits(int pixels);

// Makes PixelsToPageUnits current when the flag is set, else PointsToPageUnits, and returns
// the current function.
FontHeightFunction SelectFontHeightFunction(bool pixelHeights);
// The same choice under the name the start-up and the display settings call it by.
FontHeightFunction SelectOffsetFunction(bool pixelHeights);
// A copy of the current font-height function (PixelsToPageUnits until changed).
[[nodiscard]] FontHeightFunction GetFontHeightFunction();

}  // namespace qv::FontUtils
