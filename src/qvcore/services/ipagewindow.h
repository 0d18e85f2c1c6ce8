#pragma once
// The page window as the model sees it: invalidation, its world mapping, music fonts and the
// drawing helpers that drags and stave titles use. Window thread only.

#include <string>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class IFont;

class IPageWindow {
 public:
  virtual ~IPageWindow() = default;

  // Invalidates the whole page window; structural model changes pass false.
  virtual void Invalidate(bool erase) = 0;
  // Sets the page's world mapping on a client drawing context of the window, or on a
  // printer's context for printing.
  virtual void SetWorld(gdi::DeviceContext& dc) = 0;
  // Builds the current page's display objects for the kind of device the context draws on:
  // its systems, staves and the song's objects, replacing what the display list held.
  virtual void DoPage(gdi::DeviceContext& dc) = 0;
  // The wait cursor over the window while a long edit runs, and the normal cursor again.
  virtual void ShowWaitCursor(bool show) = 0;
  // Builds the music fonts, the grace-note font at the song's grace size.
  virtual void BuildMusicFonts() = 0;
  // Dotted guide lines across or down the page in inverting mode: drawing twice erases.
  virtual void DrawHorizontalGuide(gdi::DeviceContext& dc, int y) = 0;
  virtual void DrawVerticalGuide(gdi::DeviceContext& dc, int x) = 0;
  // The symbol's glyph in the selected font, or the secondary music font when the symbol map
  // names one.
  virtual void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol,
                          const geom::Point<int>& at) = 0;
  // Invalidates the page window over a rectangle in page units.
  virtual void InvalidateLogicalRect(const geom::Rect<int>& rect) = 0;
  // One selection handle at a point in page units, drawn while painting.
  virtual void DrawHandle(gdi::DeviceContext& dc, const geom::Point<int>& at) = 0;
  // Shows or removes one selection handle outside painting, on the window's feedback overlay.
  virtual void HighlightHandle(const geom::Point<int>& at) = 0;
  virtual void UnHighlightHandle(const geom::Point<int>& at) = 0;
  // The handles of the selected display objects, drawn while painting.
  virtual void ShowHandles(gdi::DeviceContext& dc) = 0;
  // The size of the text in the font at the page mapping.
  [[nodiscard]] virtual geom::Size<int> GetTextExtent(gdi::DeviceContext& dc, const IFont& font,
                                                      const std::string& text) = 0;
};

}  // namespace qv
