#pragma once
// How the page measures a text for the layout: in the font's page description, from the
// baseline, one line gap wider than the text itself so that neighbouring texts keep apart.

#include <string>

#include "platform/gdi/devicecontext.h"
#include "qvcore/foundation/geometry.h"

namespace qv {

class IFont;

// The text's width plus the line gap, and its height, in the context's units; (0, 0) for a
// font that is not a described font or a text that cannot be measured. The context is left
// as it was.
[[nodiscard]] geom::Size<int> TextExtentWithGap(gdi::DeviceContext& dc, const IFont& font,
                                                const std::string& text, int lineGap);

}  // namespace qv
