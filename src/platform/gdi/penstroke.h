#pragma once
// How a device context puts a pen and a raster mix onto Cairo, as GDI draws them: one device
// pixel at least, sharp one-pixel lines with the dash styles, round caps and joins above one
// pixel (where dashes do not apply), no line for the null style.

#include <cairo.h>

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/logpen.h"

namespace qv::gdi {

// Line width, caps, joins, dashes and antialiasing for a pen of this device width; false
// (nothing set) for the null pen.
[[nodiscard]] bool ApplyPen(cairo_t* cr, const LogPen& pen, int deviceWidth);
// Whether the pen at this device width strokes with a dash pattern.
[[nodiscard]] bool IsDashed(const LogPen& pen, int deviceWidth);
// Added to integer device coordinates so that odd-width lines fall on pixel centres.
[[nodiscard]] double PixelOffset(int deviceWidth);
// An opaque source of the colour.
void SetSourceColour(cairo_t* cr, ColorRef colour);
// Source colour and operator for a mix of colour and screen. The inverting mixes have no
// raster form in Cairo and are drawn with the difference operator, which gives the same
// pixels on black and white and undoes itself when drawn twice there.
void ApplyMix(cairo_t* cr, int rop2, ColorRef colour);
// The mix paints the colour as it is, whatever lies beneath.
[[nodiscard]] bool IsPlainMix(int rop2);
// Strokes the path and keeps it. Under a uniform scale the scale goes into the line width and
// dashes and the stroke is drawn in the target's own space: the same stroke, which a PDF page
// then writes without a transform of its own.
void StrokePreserve(cairo_t* cr);

}  // namespace qv::gdi
