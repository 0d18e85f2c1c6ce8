#pragma once
// Thin calls on a device context as the display code uses them: device classification,
// coordinate conversions (an empty optional for a failure), text and line output (true on
// success) and text extents.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/iclientwindow.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::graphics::win {

using Point = geom::Point<int>;
using Rect = geom::Rect<int>;
using Size = geom::Size<int>;

// Raster printer: Printer; metafile: Metafile; anything else (plotters too): Display.
[[nodiscard]] OutputDeviceType GetOutputDeviceType(const gdi::DeviceContext& dc);
[[nodiscard]] int GetDeviceCaps(const gdi::DeviceContext& dc, int index);

[[nodiscard]] std::optional<Point> DPtoLP(const gdi::DeviceContext& dc, Point point);
[[nodiscard]] std::optional<Rect> DPtoLPRect(const gdi::DeviceContext& dc,
                                             const std::optional<Rect>& rect);
[[nodiscard]] std::optional<Point> LPtoDP(const gdi::DeviceContext& dc, Point point);
[[nodiscard]] std::optional<Rect> LPtoDPRect(const gdi::DeviceContext& dc, const Rect& rect);
// Horizontal lengths: the x of the converted (n, 0) less the x of the converted origin.
[[nodiscard]] int LPtoDPLength(const gdi::DeviceContext& dc, int n);
[[nodiscard]] int DPtoLPLength(const gdi::DeviceContext& dc, int n);
[[nodiscard]] std::array<int, 4> LPtoDPLengths(const gdi::DeviceContext& dc, int left, int top,
                                               int right, int bottom);
[[nodiscard]] std::optional<Rect> GetClientRect(const gdi::IClientWindow* window);

bool TextOut(gdi::DeviceContext& dc, Point at, std::string_view text);
bool TextOutChar(gdi::DeviceContext& dc, Point at, char c);
bool ExtTextOut(gdi::DeviceContext& dc, Point at, unsigned options, const Rect& clip,
                std::string_view text);
[[nodiscard]] std::optional<Size> GetTextExtent(const gdi::DeviceContext& dc,
                                                std::string_view text);
// A UTF-16 text; an empty size when it cannot be measured.
[[nodiscard]] Size GetTextExtentW(const gdi::DeviceContext& dc, std::u16string_view text);
// The extent of the one-character text holding the symbol's glyph code, in the current font.
[[nodiscard]] Size GetSymbolExtent(const gdi::DeviceContext& dc, SymbolIndex symbol);
// The one-character text that draws a glyph code of a music font.
[[nodiscard]] std::string GlyphText(int glyphCode);

std::optional<Point> MoveTo(gdi::DeviceContext& dc, Point point);
std::optional<Point> MoveToXY(gdi::DeviceContext& dc, int x, int y);
bool LineTo(gdi::DeviceContext& dc, Point point);
bool LineToXY(gdi::DeviceContext& dc, int x, int y);
bool Polyline(gdi::DeviceContext& dc, std::span<const Point> points);
bool Rectangle(gdi::DeviceContext& dc, const Rect& rect);

}  // namespace qv::graphics::win
