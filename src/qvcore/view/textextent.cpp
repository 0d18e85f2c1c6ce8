/*
 * Selects the font's page description into the context for a single measurement and then puts the
 * saved state back.
 */
#include "qvcore/view/textextent.h"

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "qvcore/display/font.h"

namespace qv {

geom::Size<int> TextExtentWithGap(gdi::DeviceContext& dc, const IFont& font,
                                  const std::string& text, int lineGap) {
  const auto* described = dynamic_cast<const Font*>(&font);
  if (described == nullptr) return {};
  const int saved = dc.SaveDC();
  dc.SelectObject(gdi::CreateFontIndirect(PageDescriptionOf(*described)));
  dc.SetTextAlign(gdi::TA_BASELINE);
  const auto extent = dc.GetTextExtent(text);
  // Restored before the extent is checked, so a failed measurement leaves the context as it was
  // too.
  dc.RestoreDC(saved);
  if (!extent) return {};
  return {extent->width + lineGap, extent->height};
}

}  // namespace qv
