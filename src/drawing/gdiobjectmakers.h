#pragma once
// The makers of the pens, brushes and fonts the drawing primitives use, and their release.

#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/gdiobject.h"
#include "platform/gdi/logfont.h"

namespace qv::graphics::win {

// A one-unit solid black or white pen is the stock pen (unowned); any other, width 0 (the
// one-pixel pen) included, is created and owned.
[[nodiscard]] GdiObject MakePen(gdi::ColorRef colour, int width, int style);
[[nodiscard]] GdiObject MakeSolidBrush(gdi::ColorRef colour);
[[nodiscard]] GdiObject MakeFont(const gdi::LogFont& font);
[[nodiscard]] GdiObject MakeFontFromParams(int height, int width, int escapement, int orientation,
                                           int weight, std::uint8_t italic, std::uint8_t underline,
                                           std::uint8_t strikeOut, std::uint8_t charSet,
                                           std::uint8_t outPrecision, std::uint8_t clipPrecision,
                                           std::uint8_t quality, std::uint8_t pitchAndFamily,
                                           std::string_view faceName);
// Deletes (drops) the object when it is owned; a stock object is left as it is. True when
// something was deleted.
bool ReleaseGdiObject(GdiObject& object);

// The record of a music font: thin, symbol character set, proof quality, variable pitch. The
// face is cut to 30 UTF-16 units, as the record holds no more.
[[nodiscard]] gdi::LogFont MakeSymbolLogFont(std::string_view faceName, int height);
// The face name cut to at most 30 UTF-16 units on a character boundary.
[[nodiscard]] std::string FitFaceName(std::string_view faceName);

}  // namespace qv::graphics::win
