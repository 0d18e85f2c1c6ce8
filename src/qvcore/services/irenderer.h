#pragma once
// The abstract drawing surface of the display layer: model and display objects draw through
// it instead of a raw device context. Coordinates are logical page units unless an operation
// says device units. The Cairo canvas of src/qvwindows is the implementation; tests fake it.

#include <any>
#include <string>
#include <vector>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/services/colour.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/services/pen.h"
#include "qvcore/services/rendererfont.h"
#include "qvcore/services/textalign.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv::graphics {

class IRenderer {
 public:
  using Point = geom::Point<int>;
  using Rect = geom::Rect<int>;

  virtual ~IRenderer() = default;

  // The device context drawn on, for device-context-only work; null when there is none.
  [[nodiscard]] virtual gdi::DeviceContext* GetDC() = 0;
  [[nodiscard]] virtual OutputDeviceType GetOutputDeviceType() const = 0;

  virtual void DrawLine(const Point& from, const Point& to, const Pen& pen) = 0;
  // Nothing for fewer than two points.
  virtual void DrawPolyline(const std::vector<Point>& points, const Pen& pen) = 0;
  // With whatever pen and brush the device context has.
  virtual void DrawRectangle(const Rect& rect) = 0;
  // Nothing for fewer than two points; filled with the pen's colour when pen.filled.
  virtual void FillPolygon(const std::vector<Point>& points, const Pen& pen) = 0;
  // No outline: the right and bottom edges are left out.
  virtual void FillRectangle(const Rect& rect, const Colour& colour) = 0;
  virtual void DrawRectangleWithPen(const Rect& rect, const Pen& pen) = 0;
  // Draws the text up to its first zero byte, transparently, in a font of height -trunc(size).
  virtual void DrawText(const std::string& text, const Point& at, const FontSpec& font,
                        const Colour& colour, TextAlign align) = 0;
  // One music glyph in the primary font, or in the secondary when the symbol map names a font
  // for the symbol and the secondary face is not empty. An empty primary face keeps the
  // device context's font. Drawn with the device context's text alignment.
  virtual void DrawSymbol(SymbolIndex symbol, const Point& at, const FontSpec& primary,
                          const FontSpec& secondary, const Pen& style) = 0;
  [[nodiscard]] virtual geom::Size<int> GetSymbolExtent(SymbolIndex symbol, const FontSpec& primary,
                                                        const FontSpec& secondary) = 0;
  [[nodiscard]] virtual Point LPtoDP(const Point& point) = 0;
  // Device units whatever the mapping; the font size is a cell height. Top alignments fall
  // back to baseline-left.
  virtual void DrawTextUnscaled(const std::string& text, const Point& at, const FontSpec& font,
                                const Colour& colour, TextAlign align) = 0;
  virtual void DrawSymbolUnscaled(SymbolIndex symbol, const Point& at, const FontSpec& primary,
                                  const FontSpec& secondary, const Pen& style, TextAlign align) = 0;
  // The display object whose model draws through this renderer: empty, or a
  // std::shared_ptr<qv::IDisplayable>. Display objects set it before and clear it after.
  [[nodiscard]] virtual std::any& GetCurrentObject() = 0;
};

}  // namespace qv::graphics
