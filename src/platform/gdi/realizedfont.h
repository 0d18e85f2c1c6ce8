#pragma once
// A font made ready for one device size: GDI metrics in device pixels (ascent and descent from
// the font's Windows metrics, so the cell height is what GDI reports), text widths as sums of
// unhinted advances, and drawing at a baseline point. Text fonts lay out UTF-8 through Pango
// with kerning and ligatures off; symbol-charset fonts draw each byte as a music glyph.

#include <cairo.h>

#include <memory>
#include <string_view>

#include "platform/gdi/logfont.h"
#include "qvcore/foundation/error.h"

namespace qv::gdi {

class RealizedFont {
 public:
  virtual ~RealizedFont() = default;

  [[nodiscard]] int Ascent() const { return ascent_; }
  [[nodiscard]] int Descent() const { return descent_; }
  [[nodiscard]] int CellHeight() const { return ascent_ + descent_; }
  [[nodiscard]] virtual double Width(std::string_view text) const = 0;
  // Draws with the context's current source at (x, baseline) in device pixels.
  virtual void Draw(cairo_t* cr, double x, double baseline, std::string_view text) const = 0;

 protected:
  RealizedFont(int ascent, int descent) : ascent_(ascent), descent_(descent) {}

 private:
  int ascent_;
  int descent_;
};

// deviceHeight: the font's height converted to device pixels, sign kept (negative: em,
// positive: cell height, 0: a default size). An unknown music face is an error.
[[nodiscard]] Expected<std::shared_ptr<const RealizedFont>> RealizeFont(const LogFont& font,
                                                                        int deviceHeight);

}  // namespace qv::gdi
