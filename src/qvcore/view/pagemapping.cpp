/*
 * Maps page units onto a printer, a metafile or the screen, and does the zoom and scroll
 * arithmetic that rests on that mapping. The kind of device picks the mapping, and the screen's
 * depends on the zoom, the client area and the scroll origin as well. The rectangle conversions go
 * through whatever mapping the context holds at the time of the call, so the context has to be
 * mapped before they are used. Scales are worked out in double, while widening and narrowing the
 * visible rectangle uses truncating integers. An empty scale means that there was nothing sensible
 * to divide by.
 */
#include "qvcore/view/pagemapping.h"

#include <algorithm>

#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/controlflags.h"

namespace qv {

namespace {

// A mask, not a bit index: it is tested with &, so methods 2 and 3 both take the paper's size.
constexpr int kSizeFromPaperBit = 2;
// 1270 units per inch over 25.4 mm per inch, so a width of 10500 units is 210 mm.
constexpr int kUnitsPerMillimetre = 50;

}  // namespace

geom::Size<int> MetafileSizeMillimetres(geom::Size<int> paper, const ControlFlags& flags) {
  if ((flags.nMetaFileSizeMethod & kSizeFromPaperBit) != 0) {
    return {graphics::win::RoundHalfAway(paper.width / static_cast<double>(kUnitsPerMillimetre)),
            graphics::win::RoundHalfAway(paper.height / static_cast<double>(kUnitsPerMillimetre))};
  }
  return {flags.nMetaFilePageSizeXMM, flags.nMetaFilePageSizeYMM};
}

std::optional<graphics::win::ScreenPage> SetPageWorld(gdi::DeviceContext& dc, geom::Size<int> paper,
                                                      const ControlFlags& flags,
                                                      const ScreenView& view) {
  switch (dc.DeviceKind()) {
    case graphics::OutputDeviceType::Printer:
      graphics::win::SetupPrinterMapping(dc, paper);
      return std::nullopt;
    case graphics::OutputDeviceType::Metafile:
      graphics::win::SetupMetafileMapping(dc, MetafileSizeMillimetres(paper, flags));
      return std::nullopt;
    default:
      // Every other kind of device is treated as a display.
      return graphics::win::SetupScreenMapping(dc, paper, view.zoom, view.clientRect,
                                               view.viewportOrigin);
  }
}

std::optional<double> FitScale(int clientPixels, int dpi, int paperUnits) {
  // The page is rounded to whole pixels before the division. At 96 dpi, 10500 units give 793.7, so
  // 794 pixels, and a client of 397 pixels gives a scale of 0.5.
  const int pagePixels = graphics::win::RoundHalfAway(static_cast<double>(dpi) * paperUnits /
                                                      graphics::win::kPageUnitsPerInch);
  if (clientPixels <= 0 || pagePixels <= 0) return std::nullopt;
  return static_cast<double>(clientPixels) / pagePixels;
}

namespace {

// Evaluated left to right in integers with truncation.
int Step(int amount, int increment, int extent) { return amount * increment / 8 * extent / 200; }

}  // namespace

geom::Rect<int> ZoomOutRect(const geom::Rect<int>& visible, int amount, int increment) {
  // With amount 3, increment 8 and a height of 1000 the step is 24 / 8 * 1000 / 200 = 15 per side.
  // A product below 8, such as 1 * 4, truncates to 0 and leaves the rectangle as it is.
  const int d = Step(amount, increment, visible.bottom - visible.top);
  const int e = Step(amount, increment, visible.right - visible.left);
  return {visible.left - e, visible.top - d, visible.right + e, visible.bottom + d};
}

// Integer division truncates toward zero, so a negative amount steps by exactly the opposite.
geom::Rect<int> ZoomInRect(const geom::Rect<int>& visible, int amount, int increment) {
  return ZoomOutRect(visible, -amount, increment);
}

std::optional<double> ZoomWindowScale(double current, geom::Size<int> client,
                                      geom::Size<int> rectPixels) {
  if (client.width <= 0 || client.height <= 0) return std::nullopt;
  // One side may be 0, as the other then decides the scale; only a rectangle without either is
  // refused.
  if (rectPixels.width <= 0 && rectPixels.height <= 0) return std::nullopt;
  const double aspect = static_cast<double>(client.width) / client.height;
  const double fitted = rectPixels.height * aspect;
  // The larger of the two widths wins, so the whole rectangle fits. A client of 800 x 400 has
  // aspect 2; a rectangle of 100 x 100 then needs a width of 200, and the scale grows by 800 / 200
  // = 4.
  return current * client.width / std::max(fitted, static_cast<double>(rectPixels.width));
}

geom::Rect<int> Normalised(const geom::Rect<int>& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
          std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// The corners are converted separately and not sorted; Normalised does that where the order
// matters.
geom::Rect<int> DeviceInPage(const gdi::DeviceContext& dc, const geom::Rect<int>& device) {
  const auto from = dc.DPtoLP({device.left, device.top});
  const auto to = dc.DPtoLP({device.right, device.bottom});
  return {from.x, from.y, to.x, to.y};
}

geom::Rect<int> ClientInPage(const gdi::DeviceContext& dc, geom::Size<int> client) {
  return DeviceInPage(dc, {0, 0, client.width, client.height});
}

geom::Rect<int> PageInClient(const gdi::DeviceContext& dc, const geom::Rect<int>& page) {
  const auto from = dc.LPtoDP({page.left, page.top});
  const auto to = dc.LPtoDP({page.right, page.bottom});
  return {from.x, from.y, to.x, to.y};
}

geom::Point<int> CentringScrollPosition(const gdi::DeviceContext& dc, const geom::Rect<int>& rect,
                                        geom::Size<int> client, geom::Point<int> units) {
  const geom::Rect<int> visible = ClientInPage(dc, client);
  // The second corner is where the visible area's top left must go: with a centre at 5000 and a
  // visible width of 4000 that is 3000. Taking the difference of two converted corners cancels the
  // viewport origin, so the present scroll position does not matter. The result can be negative
  // near the paper's edge and is not clamped here.
  const geom::Rect<int> offset =
      PageInClient(dc, {0, 0, (rect.left + rect.right) / 2 - (visible.right - visible.left) / 2,
                        (rect.top + rect.bottom) / 2 - (visible.bottom - visible.top) / 2});
  return {(offset.right - offset.left) / std::max(units.x, 1),
          (offset.bottom - offset.top) / std::max(units.y, 1)};
}

}  // namespace qv
