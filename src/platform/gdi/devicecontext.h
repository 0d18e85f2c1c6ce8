#pragma once
// A device context with GDI's state rules over a Cairo surface: selected pen, brush and font,
// text and background colours, background mode, raster mix, text alignment, the mapping of
// logical to device units, save and restore levels and the current point. Every shape is
// converted to device pixels with the mapping's integer rounding and drawn there, so both
// drawing paths of the program meet in the same pixels.

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gdi/dcstate.h"
#include "platform/gdi/gdihandle.h"
#include "platform/gdi/pendingpaint.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::gdi {

class RealizedFont;
class Surface;
class TextFont;
class XorOverlay;

class DeviceContext {
 public:
  using Point = geom::Point<int>;
  using Rect = geom::Rect<int>;
  using Size = geom::Size<int>;

  // Borrows the surface, which must outlive the context.
  explicit DeviceContext(Surface& surface);
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  // Paints what the context held back.
  ~DeviceContext();

  [[nodiscard]] Surface& GetSurface() const { return surface_; }
  [[nodiscard]] graphics::OutputDeviceType DeviceKind() const;
  // TECHNOLOGY, LOGPIXELSX/Y, HORZRES/VERTRES (pixels), HORZSIZE/VERTSIZE (mm); 0 otherwise.
  [[nodiscard]] int GetDeviceCaps(int index) const;

  // Selects a pen, brush or font; returns the object of that kind selected before, or a null
  // handle (and changes nothing) for a null handle.
  GdiHandle SelectObject(const GdiHandle& object);
  [[nodiscard]] GdiHandle GetCurrentObject(ObjectKind kind) const;

  ColorRef SetTextColor(ColorRef colour);
  [[nodiscard]] ColorRef GetTextColor() const { return state_.textColour; }
  ColorRef SetBkColor(ColorRef colour);
  [[nodiscard]] ColorRef GetBkColor() const { return state_.bkColour; }
  // The previous mode; 0 for a mode other than TRANSPARENT or OPAQUE.
  int SetBkMode(int mode);
  [[nodiscard]] int GetBkMode() const { return state_.bkMode; }
  // The previous mix; 0 for a value outside 1..16.
  int SetROP2(int rop2);
  [[nodiscard]] int GetROP2() const { return state_.rop2; }
  // The previous alignment; GDI_ERROR for flags outside the alignment bits.
  unsigned SetTextAlign(unsigned flags);
  [[nodiscard]] unsigned GetTextAlign() const { return state_.textAlign; }
  // The previous mode; 0 for an unknown mode.
  int SetGraphicsMode(int mode);
  [[nodiscard]] int GetGraphicsMode() const { return state_.graphicsMode; }
  // Kept for the state rules; texts are drawn without extra spacing.
  bool SetTextJustification(int extra, int breaks);

  int SetMapMode(int mode);
  [[nodiscard]] int GetMapMode() const { return state_.mapping.Mode(); }
  Point SetWindowOrg(Point origin);
  Point SetViewportOrg(Point origin);
  // The previous extent; empty (and nothing changed) for a zero extent.
  std::optional<Size> SetWindowExt(Size extent);
  std::optional<Size> SetViewportExt(Size extent);
  [[nodiscard]] const Mapping& GetMapping() const { return state_.mapping; }
  [[nodiscard]] Point LPtoDP(Point logical) const { return state_.mapping.ToDevice(logical); }
  [[nodiscard]] Point DPtoLP(Point device) const { return state_.mapping.ToLogical(device); }

  // The new save level (1 for the first save).
  int SaveDC();
  // A positive level goes back to that save; a negative one counts back from the last.
  // False, with nothing changed, for a level that was never saved.
  bool RestoreDC(int level);
  [[nodiscard]] int SaveLevel() const { return static_cast<int>(saved_.size()); }

  Point MoveTo(Point point);
  [[nodiscard]] Point GetCurrentPosition() const { return state_.currentPoint; }
  bool LineTo(Point point);
  bool Polyline(std::span<const Point> points);
  // Filled with the brush by the even-odd rule, then outlined with the pen.
  bool Polygon(std::span<const Point> points);
  // Right and bottom edges excluded, like GDI; with a null pen one pixel smaller still.
  bool Rectangle(const Rect& rect);
  bool Ellipse(const Rect& rect);

  bool TextOut(Point at, std::string_view text);
  bool ExtTextOut(Point at, unsigned options, const Rect* clip, std::string_view text);
  // Width and cell height of the text in the current font, in logical units.
  [[nodiscard]] std::optional<Size> GetTextExtent(std::string_view text) const;

  // The feedback overlay of the window this context draws into, when it has one.
  void AttachOverlay(XorOverlay* overlay) { overlay_ = overlay; }
  [[nodiscard]] XorOverlay* Overlay() const { return overlay_; }

 private:
  [[nodiscard]] int PenDeviceWidth(const LogPen& pen) const;
  [[nodiscard]] std::shared_ptr<const RealizedFont> CurrentFont() const;
  void AddPath(std::span<const Point> devicePoints, double offset, bool close) const;
  void FillAndStroke(bool fill, bool stroke, int penWidth) const;
  // Where a text starts in device pixels under the alignment, and its width.
  struct TextPlace {
    double x = 0.0;
    double baseline = 0.0;
    double width = 0.0;
  };
  [[nodiscard]] TextPlace PlaceText(Point deviceAt, double width, const RealizedFont& font) const;
  // Plain texts of a text font wait on the surface as glyphs; false for a text Pango must draw.
  bool HoldText(Point deviceAt, std::string_view text, const TextFont& font) const;
  void DrawText(const TextPlace& place, std::string_view text, const RealizedFont& font) const;
  [[nodiscard]] static DeviceBox TextBox(const TextPlace& place, const RealizedFont& font);
  // Plain-mix strokes and pen-less rectangles wait on the surface to be painted with others.
  void HoldStroke(std::span<const Point> devicePoints, const LogPen& pen, int width) const;
  void HoldFill(int left, int top, int width, int height) const;
  // A rectangle filled with the brush and framed with the pen, right and bottom excluded.
  void HoldFramed(int left, int top, int right, int bottom, const LogPen& pen) const;
  // A polygon whose fill keeps its picture among others (a simple outline), while the surface
  // holds paint back; false otherwise.
  bool HoldPolygon(std::span<const Point> devicePoints, int penWidth) const;
  // The one colour a shape paints with the brush (fill) and pen (stroke) under a plain mix;
  // empty when it paints two colours or mixes with the screen.
  [[nodiscard]] std::optional<ColorRef> PlainColour(bool fill, bool stroke) const;

  Surface& surface_;
  DcState state_;
  std::vector<DcState> saved_;
  XorOverlay* overlay_ = nullptr;
};

}  // namespace qv::gdi
