/*
 * Measures text at page resolution on a small scratch image, so no window or printer is needed.
 */
#include "qvcore/display/pagetextmeasure.h"

#include <memory>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdihandle.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/font.h"

namespace qv {

namespace {

constexpr int kPageUnitsPerInch = 1270;

geom::Size<int> MeasureOnPage(const IFont* font, const std::string& text) {
  // Made on the first call and reused; if that failed, every later call also returns an empty
  // size.
  static const auto scratch = gdi::Surface::MakeImage({1, 1}, kPageUnitsPerInch);
  if (!scratch) return {};
  gdi::DeviceContext dc(**scratch);
  // Any other font type leaves the context's current font in use.
  if (const auto* described = dynamic_cast<const Font*>(font)) {
    dc.SelectObject(gdi::CreateFontIndirect(PageDescriptionOf(*described)));
  }
  return dc.GetTextExtent(text).value_or(geom::Size<int>{});
}

}  // namespace

TextMeasureFn PageTextMeasure() { return MeasureOnPage; }

}  // namespace qv
