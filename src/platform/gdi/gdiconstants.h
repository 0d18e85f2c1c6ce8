/*
 * Gives colours, drawing modes, styles and object ids as plain compile-time numbers, with helpers
 * that pack and unpack a colour. Some groups are bit flags meant to be combined, others are codes
 * to compare whole, and several names in different groups share a value, so a number means
 * something only together with the call that takes it.
 */
#pragma once
// The numeric codes device contexts take, with their documented values, so that code written
// against the Windows drawing calls reads the same here.

#include <cstdint>

namespace qv::gdi {

using ColorRef = std::uint32_t;  // 0x00BBGGRR

// Each part is cut to its low eight bits, not clamped: 256 becomes 0. Rgb(255, 128, 0) gives
// 0x000080ff, red lowest.
[[nodiscard]] constexpr ColorRef Rgb(int red, int green, int blue) {
  return static_cast<ColorRef>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}
[[nodiscard]] constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xffu); }
[[nodiscard]] constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xffu); }
// The mask drops anything in the top byte, which is no part of the colour.
[[nodiscard]] constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xffu); }

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Raster operations (mixes of pen and screen).
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
// Drawing the same shape twice in this mode, or in R2_XORPEN, brings the screen back as it was.
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_COPYPEN = 13;

// Text alignment flags.
inline constexpr unsigned TA_NOUPDATECP = 0;
inline constexpr unsigned TA_UPDATECP = 1;
// Zero, like TA_TOP, so it cannot be tested with a bitwise and; it holds when the other flags of
// its direction are absent.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
// Contains the bit of TA_RIGHT (6 is 4 + 2), so mask with TA_CENTER and compare the whole result.
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
// Contains the bit of TA_BOTTOM (24 is 16 + 8), so the same care applies.
inline constexpr unsigned TA_BASELINE = 24;
inline constexpr unsigned GDI_ERROR = 0xffffffffu;

// Mapping modes and graphics modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;
inline constexpr int GM_COMPATIBLE = 1;
inline constexpr int GM_ADVANCED = 2;

// Device capabilities and technologies.
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_METAFILE = 5;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
// CreatePen accepts PS_SOLID to this value as one unbroken range.
inline constexpr int PS_INSIDEFRAME = 6;

// Brush styles.
inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;

// Font fields.
inline constexpr int FW_THIN = 100;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SYMBOL_CHARSET = 2;
inline constexpr std::uint8_t OUT_DEFAULT_PRECIS = 0;
inline constexpr std::uint8_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr std::uint8_t DEFAULT_QUALITY = 0;
inline constexpr std::uint8_t PROOF_QUALITY = 2;
inline constexpr std::uint8_t DEFAULT_PITCH = 0;
inline constexpr std::uint8_t VARIABLE_PITCH = 2;
// Sits above the pitch bits, so the two combine: FF_ROMAN | VARIABLE_PITCH is 0x12.
inline constexpr std::uint8_t FF_ROMAN = 0x10;

// Text output options.
inline constexpr unsigned ETO_OPAQUE = 2;
inline constexpr unsigned ETO_CLIPPED = 4;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
// An id needs a row in StockObjects, or GetStockObject gives a null handle for it.
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

}  // namespace qv::gdi
