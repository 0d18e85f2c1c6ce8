/*
 * Forwards drawing, measuring and conversion calls to a device context and reshapes what comes
 * back, for instance a technology code into a device type or a failed measurement into a zero
 * size. The functions keep no state of their own. Conversions therefore follow the mapping set on
 * the context at that moment, and text extents follow the font selected in it.
 */
#include "drawing/gdiwrappers.h"

#include <glib.h>

namespace qv::graphics::win {

OutputDeviceType GetOutputDeviceType(const gdi::DeviceContext& dc) {
  switch (dc.GetDeviceCaps(gdi::TECHNOLOGY)) {
    case gdi::DT_RASPRINTER:
      return OutputDeviceType::Printer;
    case gdi::DT_METAFILE:
      return OutputDeviceType::Metafile;
    default:
      return OutputDeviceType::Display;
  }
}

int GetDeviceCaps(const gdi::DeviceContext& dc, int index) { return dc.GetDeviceCaps(index); }

std::optional<Point> DPtoLP(const gdi::DeviceContext& dc, Point point) { return dc.DPtoLP(point); }

// The two corners are converted separately and not reordered, so a mapping that flips an axis
// gives a rectangle whose top is greater than its bottom.
std::optional<Rect> DPtoLPRect(const gdi::DeviceContext& dc, const std::optional<Rect>& rect) {
  if (!rect) return std::nullopt;
  const Point a = dc.DPtoLP({rect->left, rect->top});
  const Point b = dc.DPtoLP({rect->right, rect->bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

std::optional<Point> LPtoDP(const gdi::DeviceContext& dc, Point point) { return dc.LPtoDP(point); }

std::optional<Rect> LPtoDPRect(const gdi::DeviceContext& dc, const Rect& rect) {
  const Point a = dc.LPtoDP({rect.left, rect.top});
  const Point b = dc.LPtoDP({rect.right, rect.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

// Subtracting the converted origin cancels the mapping's offset and leaves only its scale. With a
// scale of 2 and an offset of 30, a length of 10 gives 50 - 30 = 20.
int LPtoDPLength(const gdi::DeviceContext& dc, int n) {
  return dc.LPtoDP({n, 0}).x - dc.LPtoDP({0, 0}).x;
}

int DPtoLPLength(const gdi::DeviceContext& dc, int n) {
  return dc.DPtoLP({n, 0}).x - dc.DPtoLP({0, 0}).x;
}

// All four values, top and bottom included, are converted with the horizontal scale.
std::array<int, 4> LPtoDPLengths(const gdi::DeviceContext& dc, int left, int top, int right,
                                 int bottom) {
  return {LPtoDPLength(dc, left), LPtoDPLength(dc, top), LPtoDPLength(dc, right),
          LPtoDPLength(dc, bottom)};
}

std::optional<Rect> GetClientRect(const gdi::IClientWindow* window) {
  if (window == nullptr) return std::nullopt;
  return window->GetClientRect();
}

bool TextOut(gdi::DeviceContext& dc, Point at, std::string_view text) {
  return dc.TextOut(at, text);
}

// The view covers exactly one char, so no terminating zero is needed and a zero char is still
// passed on as text.
bool TextOutChar(gdi::DeviceContext& dc, Point at, char c) {
  return dc.TextOut(at, std::string_view(&c, 1));
}

bool ExtTextOut(gdi::DeviceContext& dc, Point at, unsigned options, const Rect& clip,
                std::string_view text) {
  return dc.ExtTextOut(at, options, &clip, text);
}

std::optional<Size> GetTextExtent(const gdi::DeviceContext& dc, std::string_view text) {
  return dc.GetTextExtent(text);
}

Size GetTextExtentW(const gdi::DeviceContext& dc, std::u16string_view text) {
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
  // GLib returns null for malformed UTF-16, such as a lone surrogate; otherwise the caller owns
  // the buffer and has to free it after measuring.
  if (utf8 == nullptr) return {};
  const auto extent = dc.GetTextExtent(utf8);
  g_free(utf8);
  return extent.value_or(Size{});
}

// The cast keeps only the low eight bits, so code 225 becomes the single byte 0xE1, not a UTF-8
// sequence.
std::string GlyphText(int glyphCode) { return std::string(1, static_cast<char>(glyphCode)); }

Size GetSymbolExtent(const gdi::DeviceContext& dc, SymbolIndex symbol) {
  return dc.GetTextExtent(GlyphText(FontUtils::GetSymbolGlyph(symbol))).value_or(Size{});
}

std::optional<Point> MoveTo(gdi::DeviceContext& dc, Point point) { return dc.MoveTo(point); }
std::optional<Point> MoveToXY(gdi::DeviceContext& dc, int x, int y) { return dc.MoveTo({x, y}); }
bool LineTo(gdi::DeviceContext& dc, Point point) { return dc.LineTo(point); }
bool LineToXY(gdi::DeviceContext& dc, int x, int y) { return dc.LineTo({x, y}); }
bool Polyline(gdi::DeviceContext& dc, std::span<const Point> points) { return dc.Polyline(points); }
bool Rectangle(gdi::DeviceContext& dc, const Rect& rect) { return dc.Rectangle(rect); }

}  // namespace qv::graphics::win
