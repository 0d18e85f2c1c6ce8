#pragma once
// What the page window needs of the drawing layer: writing one music symbol, building the
// music fonts for a line gap, and setting a context's mapping to page units (1270 per inch)
// for the screen, a printer or a metafile.

#include <optional>
#include <string_view>

#include "drawing/musicfonts.h"
#include "platform/gdi/devicecontext.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"

namespace qv::graphics::win {

inline constexpr int kPageUnitsPerInch = 1270;
inline constexpr double kMusicFontScale = 5.29;  // font height in line gaps

// Writes the symbol's glyph at the point with the context's font, colour and alignment;
// a symbol of the secondary font is written in the secondary music font.
void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol, geom::Point<int> point,
                const MusicFonts& fonts);

// A music font of height round(line gap x -5.29 x scale).
[[nodiscard]] gdi::GdiHandle BuildMusicFont(std::string_view faceName, int lineGap, double scale);
// Slot 0 the primary face at 1, slot 1 the secondary at 1, slot 2 the primary at the grace
// size (percent), slot 3 the primary at a tenth.
void BuildMusicFonts(MusicFonts& fonts, std::string_view primaryFace,
                     std::string_view secondaryFace, int lineGap, int graceFontSizePercent);

// Isotropic: the paper (page units) over the printer's pixels.
void SetupPrinterMapping(gdi::DeviceContext& dc, geom::Size<int> paper);
// Anisotropic: the window extent from the size in millimetres, the viewport extent the
// surface's pixels over the same size.
void SetupMetafileMapping(gdi::DeviceContext& dc, geom::Size<int> sizeMillimetres);
// Isotropic at a zoom, the page centred when the client area is wider than it. Returns the
// page's size in device pixels (for the scroller); the origin is left when there is no
// client rectangle.
struct ScreenPage {
  double width = 0.0;
  double height = 0.0;
};
ScreenPage SetupScreenMapping(gdi::DeviceContext& dc, geom::Size<int> paper, double zoom,
                              const std::optional<geom::Rect<int>>& clientRect,
                              geom::Point<int> viewportOrigin);

// Halves away from zero.
[[nodiscard]] int RoundHalfAway(double value);

}  // namespace qv::graphics::win
