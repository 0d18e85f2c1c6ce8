#pragma once
// The renderer over a device context: every operation draws with the context's own state
// rules, so a drawing through the canvas and one straight on the context give the same pixels.
// Fonts, pens and brushes come from the process-wide caches; the context's state is saved at
// construction and restored at destruction.

#include <any>

#include "platform/gdi/devicecontext.h"
#include "qvcore/services/irenderer.h"

namespace qv::graphics::win {

class WindowsCanvas final : public IRenderer {
 public:
  explicit WindowsCanvas(gdi::DeviceContext& dc, std::any currentObject = {});
  WindowsCanvas(const WindowsCanvas&) = delete;
  WindowsCanvas& operator=(const WindowsCanvas&) = delete;
  ~WindowsCanvas() override;

  [[nodiscard]] gdi::DeviceContext* GetDC() override { return &dc_; }
  [[nodiscard]] OutputDeviceType GetOutputDeviceType() const override;
  void DrawLine(const Point& from, const Point& to, const Pen& pen) override;
  void DrawPolyline(const std::vector<Point>& points, const Pen& pen) override;
  void DrawRectangle(const Rect& rect) override;
  void FillPolygon(const std::vector<Point>& points, const Pen& pen) override;
  void FillRectangle(const Rect& rect, const Colour& colour) override;
  void DrawRectangleWithPen(const Rect& rect, const Pen& pen) override;
  void DrawText(const std::string& text, const Point& at, const FontSpec& font,
                const Colour& colour, TextAlign align) override;
  void DrawSymbol(SymbolIndex symbol, const Point& at, const FontSpec& primary,
                  const FontSpec& secondary, const Pen& style) override;
  [[nodiscard]] geom::Size<int> GetSymbolExtent(SymbolIndex symbol, const FontSpec& primary,
                                                const FontSpec& secondary) override;
  [[nodiscard]] Point LPtoDP(const Point& point) override;
  void DrawTextUnscaled(const std::string& text, const Point& at, const FontSpec& font,
                        const Colour& colour, TextAlign align) override;
  void DrawSymbolUnscaled(SymbolIndex symbol, const Point& at, const FontSpec& primary,
                          const FontSpec& secondary, const Pen& style, TextAlign align) override;
  [[nodiscard]] std::any& GetCurrentObject() override { return currentObject_; }

 private:
  // The music font the symbol is drawn in, or a null handle to keep the context's font.
  [[nodiscard]] static gdi::GdiHandle SymbolFont(SymbolIndex symbol, const FontSpec& primary,
                                                 const FontSpec& secondary);
  void DrawGlyph(SymbolIndex symbol, const Point& at, const Pen& style);
  void SelectForDeviceUnits();

  gdi::DeviceContext& dc_;
  int saveLevel_;
  std::any currentObject_;
};

// The context's alignment flags for a renderer alignment.
[[nodiscard]] unsigned TextAlignFlags(TextAlign align);
// The same in device units, where the top alignments fall back to baseline-left.
[[nodiscard]] unsigned UnscaledTextAlignFlags(TextAlign align);

}  // namespace qv::graphics::win
