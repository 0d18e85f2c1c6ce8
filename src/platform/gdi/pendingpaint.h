#pragma once
// The paint a surface's device contexts hold back so that a page reaches Cairo in few calls:
// strokes and outlines of one pen become one path stroked once, rectangles and simple polygons
// of one colour one fill, glyphs of one music font or text font and colour one call that shows
// glyphs. A shape joins an earlier run only when it
// overlaps nothing of another colour held back after that run began, and a shape painted at
// once first lets out every run of another colour it overlaps: plain paint of one opaque colour
// is the same in any order, so each pixel ends as the calls in their order paint it (up to the
// rounding of anti-aliased edges). Everything held back is painted before anyone else draws on
// the Cairo context or reads its target.

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/logpen.h"
#include "platform/gdi/ownedhandles.h"

namespace qv::gdi {

class MusicFont;

// A box in device pixels; right and bottom included. Boxes of shapes carry a margin for
// anti-aliasing, so boxes that only touch count as overlapping.
struct DeviceBox {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  // Any box meets this one.
  [[nodiscard]] static DeviceBox Everywhere();
  [[nodiscard]] bool Meets(const DeviceBox& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
  [[nodiscard]] DeviceBox Grown(double margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }
  void Add(const DeviceBox& other);
};

class PendingPaint {
 public:
  // A point of a stroke in device pixels, the pixel offset of its pen already added.
  struct PathPoint {
    double x = 0.0;
    double y = 0.0;
  };
  // A pen as it reaches Cairo: its record (plain mix only) and its width in device pixels.
  struct StrokePen {
    LogPen pen;
    int deviceWidth = 1;
    bool operator==(const StrokePen&) const = default;
  };
  struct FillRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
  };

  // Paints on cr in the device space the matrix gives.
  PendingPaint(cairo_t* cr, const cairo_matrix_t& deviceSpace);
  PendingPaint(const PendingPaint&) = delete;
  PendingPaint& operator=(const PendingPaint&) = delete;
  ~PendingPaint();

  // Glyphs of one Cairo font as Pango shaped a text, in device pixels, with the UTF-8 they
  // show: each cluster maps bytes of it to glyphs, so that a PDF keeps the words.
  struct TextGlyphs {
    CairoScaledFontPtr font;
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
  };

  // One polyline, its points in device pixels; a closed one joins its last point to its first.
  void Stroke(const StrokePen& pen, std::span<const PathPoint> points, bool closed = false);
  // A rectangle filled with a plain colour.
  void Fill(ColorRef colour, const FillRect& rect);
  // A polygon filled with a plain colour: a simple outline turned like Cairo's rectangles
  // (SimpleOutlineTurn), so that fills of many under the winding rule keep each one's picture.
  void Fill(ColorRef colour, std::span<const PathPoint> outline);
  // Such a polygon filled and then outlined with a solid pen of the same colour: one path
  // serves both, which a PDF writes once.
  void FillAndOutline(const StrokePen& pen, std::span<const PathPoint> outline);
  // Glyphs of one text in a music font, the box their ink covers.
  void Glyphs(const std::shared_ptr<const MusicFont>& font, ColorRef colour,
              std::span<const cairo_glyph_t> glyphs, const DeviceBox& ink);
  // Glyphs of a text font placed with their origin at the point, in the box the text's ink
  // stays within.
  void Text(ColorRef colour, const TextGlyphs& text, PathPoint origin, const DeviceBox& ink);
  // Before a shape is painted at once within the box: lets out what it would cover. A shape
  // painted in one plain colour gives it, so that held paint of that colour may wait.
  void BeforeDirect(const DeviceBox& box, std::optional<ColorRef> plainColour = std::nullopt);
  // Paints everything held back, in order.
  void Flush();

  // Off, every shape is painted as it comes (pictures to compare against); on by default.
  // Texts, polygons and framed rectangles are then left to the device context to draw.
  void SetHoldBack(bool holdBack);
  [[nodiscard]] bool HoldsBack() const { return holdBack_; }

  // What has reached Cairo since the surface was made: shapes, and the calls that painted them.
  struct Counts {
    std::size_t shapes = 0;
    std::size_t runs = 0;
  };
  [[nodiscard]] const Counts& Painted() const { return painted_; }

 private:
  struct Run;

  Run& RunFor(const Run& key, const DeviceBox& box);
  // Holds a polyline drawn with the key's pen, in a run of the key's kind.
  void HoldPolyline(Run key, std::span<const PathPoint> points, bool closed);
  // The shape just added to the run: held back, or painted at once when nothing is held.
  void Took(Run& run, const DeviceBox& box);
  void Paint(const Run& run);
  void PaintStroke(const Run& run) const;
  void PaintFill(const Run& run) const;
  void PaintFillAndOutline(const Run& run) const;
  void PaintGlyphs(const Run& run) const;
  void PaintText(const Run& run) const;
  // Adds one polyline (or polygon) of the run to the path.
  void AddPolyline(const Run& run, std::size_t index) const;

  cairo_t* cr_;
  cairo_matrix_t deviceSpace_;
  std::vector<std::unique_ptr<Run>> runs_;
  std::size_t heldShapes_ = 0;
  bool holdBack_ = true;
  Counts painted_;
};

}  // namespace qv::gdi
