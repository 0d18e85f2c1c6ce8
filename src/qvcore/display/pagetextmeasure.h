#pragma once
// Text extents in page units (1270 per inch) for the layout, measured on a scratch surface of
// the drawing layer in the font's description with its stored height converted to page units,
// as the page window measures. Window thread only.

#include "qvcore/model/irulerconstructor.h"

namespace qv {

// Measures with the font's description (the default font when it carries none).
[[nodiscard]] TextMeasureFn PageTextMeasure();

}  // namespace qv
