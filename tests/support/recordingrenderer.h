#pragma once
// A renderer for tests: draws nothing and records every drawing call in order, with the
// points, pens, fonts, colours and texts it was given. It has no device context; symbol
// extents are a fixed size the test may set; logical and device units are the same.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/services/irenderer.h"

namespace qv::test {

class RecordingRenderer final : public graphics::IRenderer {
 public:
  enum class Call {
    Line,
    Polyline,
    Rectangle,
    FillPolygon,
    FillRectangle,
    RectangleWithPen,
    Text,
    Symbol,
    TextUnscaled,
    SymbolUnscaled,
  };

  struct Record {
    Call call;
    std::vector<Point> points;  // from and to of a line; the anchor of a text or symbol
    Rect rect{};
    std::optional<graphics::Pen> pen;
    std::optional<graphics::FontSpec> font;
    std::optional<graphics::FontSpec> secondaryFont;
    std::optional<graphics::Colour> colour;
    std::optional<graphics::TextAlign> align;
    std::string text;
    SymbolIndex symbol = 0;
  };

  explicit RecordingRenderer(
      graphics::OutputDeviceType device = graphics::OutputDeviceType::Display)
      : device_(device) {}

  std::vector<Record> records;
  geom::Size<int> symbolExtent{10, 10};
  std::any currentObject;

  // The records of one kind of call, in order.
  [[nodiscard]] std::vector<Record> Of(Call call) const;

  [[nodiscard]] gdi::DeviceContext* GetDC() override { return nullptr; }
  [[nodiscard]] graphics::OutputDeviceType GetOutputDeviceType() const override { return device_; }
  void DrawLine(const Point& from, const Point& to, const graphics::Pen& pen) override;
  void DrawPolyline(const std::vector<Point>& points, const graphics::Pen& pen) override;
  void DrawRectangle(const Rect& rect) override;
  void FillPolygon(const std::vector<Point>& points, const graphics::Pen& pen) override;
  void FillRectangle(const Rect& rect, const graphics::Colour& colour) override;
  void DrawRectangleWithPen(const Rect& rect, const graphics::Pen& pen) override;
  void DrawText(const std::string& text, const Point& at, const graphics::FontSpec& font,
                const graphics::Colour& colour, graphics::TextAlign align) override;
  void DrawSymbol(SymbolIndex symbol, const Point& at, const graphics::FontSpec& primary,
                  const graphics::FontSpec& secondary, const graphics::Pen& style) override;
  [[nodiscard]] geom::Size<int> GetSymbolExtent(SymbolIndex symbol,
                                                const graphics::FontSpec& primary,
                                                const graphics::FontSpec& secondary) override;
  [[nodiscard]] Point LPtoDP(const Point& point) override { return point; }
  void DrawTextUnscaled(const std::string& text, const Point& at, const graphics::FontSpec& font,
                        const graphics::Colour& colour, graphics::TextAlign align) override;
  void DrawSymbolUnscaled(SymbolIndex symbol, const Point& at, const graphics::FontSpec& primary,
                          const graphics::FontSpec& secondary, const graphics::Pen& style,
                          graphics::TextAlign align) override;
  [[nodiscard]] std::any& GetCurrentObject() override { return currentObject; }

 private:
  graphics::OutputDeviceType device_;
};

}  // namespace qv::test
