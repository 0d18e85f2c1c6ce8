/*
 * Prepares a context for drawing a music page: it sizes the fonts from the line gap and relates
 * page units to device pixels through window and viewport extents. The three mapping functions
 * share one scheme, in which the window extent holds the logical size, the viewport extent holds
 * the pixels for the same physical size, and the map mode is set before both because GDI ignores
 * extents in the fixed modes. Symbols are then written in page units with the fonts held by
 * MusicFonts.
 */
#include "drawing/pagedrawing.h"

#include <cmath>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"

namespace qv::graphics::win {

namespace {

// Used for both extents, so one logical unit equals one device unit.
constexpr int kUnknownDpiExtent = 10000;

}  // namespace

int RoundHalfAway(double value) { return static_cast<int>(std::round(value)); }

// Only the secondary font is selected here. In other cases the glyph uses the font already in the
// context, so the primary font must be selected before the call.
void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol, geom::Point<int> point,
                const MusicFonts& fonts) {
  BaseDeviceContext wrapper(&dc);
  if (!FontUtils::GetSymbolFontName(symbol).empty() && fonts.Secondary())
    wrapper.SelectFont(fonts.Secondary());
  dc.TextOut(point, GlyphText(FontUtils::GetSymbolGlyph(symbol)));
}

// The negative height asks GDI for a character height instead of a cell height. A line gap of 40
// at scale 1 gives -211.6, rounded to -212; at scale 0.1 it gives -21.
gdi::GdiHandle BuildMusicFont(std::string_view faceName, int lineGap, double scale) {
  QV_LOG_DEBUG("fontName {} lineGap {} fontScale {}", faceName, lineGap, scale);
  return gdi::CreateFontIndirect(
      MakeSymbolLogFont(faceName, RoundHalfAway(lineGap * -kMusicFontScale * scale)));
}

void BuildMusicFonts(MusicFonts& fonts, std::string_view primaryFace,
                     std::string_view secondaryFace, int lineGap, int graceFontSizePercent) {
  // The slots let go of their old fonts before new ones are built, so the record never holds two
  // sets at once.
  fonts.ReleaseTenth();
  fonts.ReleaseScaled();
  fonts.ReleaseSecondary();
  fonts.ReleasePrimary();
  fonts.ReplacePrimary(BuildMusicFont(primaryFace, lineGap, 1.0));
  fonts.ReplaceSecondary(BuildMusicFont(secondaryFace, lineGap, 1.0));
  fonts.ReplaceScaled(BuildMusicFont(primaryFace, lineGap, graceFontSizePercent / 100.0));
  fonts.ReplaceTenth(BuildMusicFont(primaryFace, lineGap, 0.1));
}

void SetupPrinterMapping(gdi::DeviceContext& dc, geom::Size<int> paper) {
  dc.SetGraphicsMode(gdi::GM_ADVANCED);
  dc.SetMapMode(gdi::MM_ISOTROPIC);
  const int dpiX = dc.GetDeviceCaps(gdi::LOGPIXELSX);
  const int dpiY = dc.GetDeviceCaps(gdi::LOGPIXELSY);
  if (dpiX == 0) {
    dc.SetWindowExt({kUnknownDpiExtent, kUnknownDpiExtent});
    dc.SetViewportExt({kUnknownDpiExtent, kUnknownDpiExtent});
    return;
  }
  // In isotropic mode the window extent must precede the viewport extent, which GDI adjusts to
  // keep both axes at one scale. For a paper width of 10795 at 600 dpi the viewport is 600 x 10795
  // / 1270 = 5100 pixels.
  dc.SetWindowExt(paper);
  dc.SetViewportExt({RoundHalfAway(static_cast<double>(dpiX) * paper.width / kPageUnitsPerInch),
                     RoundHalfAway(static_cast<double>(dpiY) * paper.height / kPageUnitsPerInch)});
}

void SetupMetafileMapping(gdi::DeviceContext& dc, geom::Size<int> sizeMillimetres) {
  dc.SetMapMode(gdi::MM_ANISOTROPIC);
  // Fifty units per millimetre equal 1270 per inch. A width of 210 mm gives a window of 10500 and,
  // at 96 dpi, a viewport of 794 pixels.
  dc.SetWindowExt({sizeMillimetres.width * 50, sizeMillimetres.height * 50});
  // The device's own extent: its pixels over the same millimetres.
  dc.SetViewportExt(
      {RoundHalfAway(sizeMillimetres.width * dc.GetDeviceCaps(gdi::LOGPIXELSX) / 25.4),
       RoundHalfAway(sizeMillimetres.height * dc.GetDeviceCaps(gdi::LOGPIXELSY) / 25.4)});
}

ScreenPage SetupScreenMapping(gdi::DeviceContext& dc, geom::Size<int> paper, double zoom,
                              const std::optional<geom::Rect<int>>& clientRect,
                              geom::Point<int> viewportOrigin) {
  dc.SetGraphicsMode(gdi::GM_ADVANCED);
  dc.SetMapMode(gdi::MM_ISOTROPIC);
  const double deviceWidth = dc.GetDeviceCaps(gdi::LOGPIXELSX) * static_cast<double>(paper.width) /
                             kPageUnitsPerInch * zoom;
  const double deviceHeight = dc.GetDeviceCaps(gdi::LOGPIXELSY) *
                              static_cast<double>(paper.height) / kPageUnitsPerInch * zoom;
  dc.SetWindowExt(paper);
  dc.SetViewportExt({RoundHalfAway(deviceWidth), RoundHalfAway(deviceHeight)});
  // This return comes before either origin is set, but the extents are already in place and the
  // page size is still valid.
  if (!clientRect) {
    QV_LOG_ERROR("getting clientRect");
    return {deviceWidth, deviceHeight};
  }
  const int clientWidth = clientRect->right - clientRect->left;
  // A page of no width (zoom or paper width 0) has nothing to centre.
  if (deviceWidth > 0 && clientWidth > deviceWidth) {
    // The spare pixels are converted to page units because the window origin is logical. A page
    // 10795 units and 816 pixels wide in a client area of 1016 has 100 spare pixels a side, so the
    // origin becomes -1323 and page x 0 lands 100 pixels further right.
    const double spare = (clientWidth - deviceWidth) * 0.5;
    dc.SetWindowOrg({-RoundHalfAway(paper.width / deviceWidth * spare), 0});
  }
  dc.SetViewportOrg(viewportOrigin);
  return {deviceWidth, deviceHeight};
}

}  // namespace qv::graphics::win
