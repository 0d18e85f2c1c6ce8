/*
 * Builds the GDI pens, brushes and fonts used for drawing and marks each as owned or stock. The
 * flag that a maker sets decides later, in ReleaseGdiObject, whether the handle is dropped. Music
 * font records take their face name through FitFaceName, so that it is cut between characters and
 * not inside one.
 */
#include "drawing/gdiobjectmakers.h"

#include <utility>

namespace qv::graphics::win {

namespace {

constexpr int kMaxFaceUnits = 30;

// Bytes of the UTF-8 sequence led by this byte, and the UTF-16 units it becomes.
std::pair<std::size_t, int> SequenceOf(unsigned char lead) {
  // Characters above U+FFFF take four bytes in UTF-8 and a surrogate pair in UTF-16. A stray
  // continuation byte falls through to one byte and one unit, so the scan still moves on.
  if (lead >= 0xF0) return {4, 2};
  if (lead >= 0xE0) return {3, 1};
  if (lead >= 0xC0) return {2, 1};
  return {1, 1};
}

}  // namespace

GdiObject MakePen(gdi::ColorRef colour, int width, int style) {
  if (width == 1 && style == gdi::PS_SOLID) {
    if (colour == gdi::Rgb(0, 0, 0)) return {gdi::GetStockObject(gdi::BLACK_PEN), false};
    if (colour == gdi::Rgb(255, 255, 255)) return {gdi::GetStockObject(gdi::WHITE_PEN), false};
  }
  return {gdi::CreatePen(style, width, colour), true};
}

GdiObject MakeSolidBrush(gdi::ColorRef colour) { return {gdi::CreateSolidBrush(colour), true}; }

GdiObject MakeFont(const gdi::LogFont& font) { return {gdi::CreateFontIndirect(font), true}; }

GdiObject MakeFontFromParams(int height, int width, int escapement, int orientation, int weight,
                             std::uint8_t italic, std::uint8_t underline, std::uint8_t strikeOut,
                             std::uint8_t charSet, std::uint8_t outPrecision,
                             std::uint8_t clipPrecision, std::uint8_t quality,
                             std::uint8_t pitchAndFamily, std::string_view faceName) {
  return MakeFont(gdi::LogFont{height, width, escapement, orientation, weight, italic, underline,
                               strikeOut, charSet, outPrecision, clipPrecision, quality,
                               pitchAndFamily}
                      .WithFaceName(faceName));
}

bool ReleaseGdiObject(GdiObject& object) {
  if (!object.owned || !object.handle) return false;
  // Clearing the handle makes a second call on the same object return false.
  object.handle = {};
  return true;
}

std::string FitFaceName(std::string_view faceName) {
  std::size_t end = 0;
  int units = 0;
  while (end < faceName.size()) {
    const auto [bytes, width] = SequenceOf(static_cast<unsigned char>(faceName[end]));
    // Stops before a character that would pass the limit or is cut short by the end of the text:
    // after 29 ASCII letters, a character of two units makes 31 and is left out.
    if (units + width > kMaxFaceUnits || end + bytes > faceName.size()) break;
    units += width;
    end += bytes;
  }
  return std::string(faceName.substr(0, end));
}

gdi::LogFont MakeSymbolLogFont(std::string_view faceName, int height) {
  gdi::LogFont font;
  font.height = height;
  font.weight = gdi::FW_THIN;
  font.charSet = gdi::SYMBOL_CHARSET;
  font.outPrecision = gdi::OUT_DEFAULT_PRECIS;
  font.clipPrecision = gdi::CLIP_DEFAULT_PRECIS;
  font.quality = gdi::PROOF_QUALITY;
  font.pitchAndFamily = gdi::VARIABLE_PITCH;
  font.SetFaceName(FitFaceName(faceName));
  return font;
}

}  // namespace qv::graphics::win
