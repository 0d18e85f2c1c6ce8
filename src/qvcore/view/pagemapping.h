#pragma once
// The page window's world mapping: page units (1270 per inch, (0, 0) at the paper's top left)
// onto a printer, a metafile or the screen, where the screen mapping follows the zoom, the
// scroll position and the client area. Also the zoom arithmetic of the page window.

#include <optional>

#include "drawing/pagedrawing.h"
#include "platform/gdi/devicecontext.h"
#include "qvcore/foundation/geometry.h"

namespace qv {

class ControlFlags;

// What the screen mapping needs of the window.
struct ScreenView {
  double zoom = 1.0;
  std::optional<geom::Rect<int>> clientRect;  // empty when the window cannot give it
  geom::Point<int> viewportOrigin;            // minus the scroll position in pixels
};

// The metafile's size in millimetres: the paper's with "MetaFile.SizeMethod" bit 2, else the
// configured size.
[[nodiscard]] geom::Size<int> MetafileSizeMillimetres(geom::Size<int> paper,
                                                      const ControlFlags& flags);

// Maps the context for its kind of device. Returns the page's size in device pixels for a
// display, empty for printers and metafiles.
std::optional<graphics::win::ScreenPage> SetPageWorld(gdi::DeviceContext& dc, geom::Size<int> paper,
                                                      const ControlFlags& flags,
                                                      const ScreenView& view);

// The zoom at which one page extent fills the client extent at scale 1; empty when either is
// 0 (no division by zero, no NaN scale).
[[nodiscard]] std::optional<double> FitScale(int clientPixels, int dpi, int paperUnits);

// The visible rectangle (page units) widened (out) or narrowed (in) by amount x increment / 8
// of half a percent of its size per side, in integers.
[[nodiscard]] geom::Rect<int> ZoomOutRect(const geom::Rect<int>& visible, int amount,
                                          int increment);
[[nodiscard]] geom::Rect<int> ZoomInRect(const geom::Rect<int>& visible, int amount, int increment);

// The scale that fits a rectangle of pixels into the client area, keeping the client's aspect;
// empty for an empty rectangle or client area.
[[nodiscard]] std::optional<double> ZoomWindowScale(double current, geom::Size<int> client,
                                                    geom::Size<int> rectPixels);

// A device rectangle's corners in page units, and the client area's; a page rectangle's
// corners in client pixels. Through the context's mapping.
[[nodiscard]] geom::Rect<int> DeviceInPage(const gdi::DeviceContext& dc,
                                           const geom::Rect<int>& device);
[[nodiscard]] geom::Rect<int> ClientInPage(const gdi::DeviceContext& dc, geom::Size<int> client);
[[nodiscard]] geom::Rect<int> PageInClient(const gdi::DeviceContext& dc,
                                           const geom::Rect<int>& page);

// The scroll position (in scroll units) that puts the page rectangle's centre at the client
// area's centre, on a context mapped at the new zoom: the pixels from the paper's corner to
// the visible area's new corner.
[[nodiscard]] geom::Point<int> CentringScrollPosition(const gdi::DeviceContext& dc,
                                                      const geom::Rect<int>& rect,
                                                      geom::Size<int> client,
                                                      geom::Point<int> units);

// Normalised: left <= right, top <= bottom.
[[nodiscard]] geom::Rect<int> Normalised(const geom::Rect<int>& rect);

}  // namespace qv
