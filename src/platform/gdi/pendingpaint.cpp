#include "platform/gdi/pendingpaint.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi/musicfont.h"
#include "platform/gdi/penstroke.h"

namespace qv::gdi {

namespace {

// Runs and shapes held back at most; past them everything is painted and holding starts over.
// A shape is checked against the shapes held after the run it joins, so the bound keeps that
// check small on pages of many colours.
constexpr std::size_t kMaxRuns = 16;
constexpr std::size_t kMaxShapes = 1024;
// Anti-aliasing reaches about a pixel past a shape's edge.
constexpr double kEdgeMargin = 2.0;
// A miter join of a thin pen reaches up to the miter limit (10) times half its width.
constexpr double kThinMiterMargin = 5.0;

DeviceBox BoxOfPoints(std::span<const PendingPaint::PathPoint> points) {
  DeviceBox box{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const auto& p : points) box.Add({p.x, p.y, p.x, p.y});
  return box;
}

double StrokeMargin(int deviceWidth) {
  return (deviceWidth <= 1 ? kThinMiterMargin : deviceWidth / 2.0) + kEdgeMargin;
}

// A vertical span of a column at x: a rectangle's or a line's.
struct Span {
  double x = 0.0;
  double width = 0.0;
  double top = 0.0;
  double bottom = 0.0;
};

// Spans of one column that overlap or touch become one: the bar lines of joined staves each
// reach the top of the stave above, so each stretch of a bar would otherwise be painted twice.
// One call paints the union of its shapes, which the joined span covers exactly.
std::vector<Span> JoinedColumns(std::vector<Span> spans) {
  std::ranges::sort(spans, [](const Span& a, const Span& b) {
    return std::tie(a.x, a.width, a.top) < std::tie(b.x, b.width, b.top);
  });
  std::vector<Span> joined;
  for (const auto& span : spans) {
    if (!joined.empty() && joined.back().x == span.x && joined.back().width == span.width &&
        span.top <= joined.back().bottom) {
      joined.back().bottom = std::max(joined.back().bottom, span.bottom);
    } else {
      joined.push_back(span);
    }
  }
  return joined;
}

}  // namespace

DeviceBox DeviceBox::Everywhere() {
  constexpr double kFar = std::numeric_limits<double>::infinity();
  return {-kFar, -kFar, kFar, kFar};
}

void DeviceBox::Add(const DeviceBox& other) {
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

struct PendingPaint::Run {
  enum class Kind { Stroke, Fill, FillAndOutline, Glyphs, Text };

  Kind kind = Kind::Stroke;
  StrokePen pen;
  ColorRef colour = 0;
  std::shared_ptr<const MusicFont> font;
  CairoScaledFontPtr textFont;

  // Polylines of a stroke, polygons of a fill.
  std::vector<PathPoint> points;
  std::vector<std::uint32_t> starts;  // where each polyline begins in points
  std::vector<bool> closed;           // one per polyline
  std::vector<FillRect> rects;
  std::vector<cairo_glyph_t> glyphs;
  std::string utf8;
  std::vector<cairo_text_cluster_t> clusters;

  [[nodiscard]] std::size_t PolylineEnd(std::size_t i) const {
    return i + 1 < starts.size() ? starts[i + 1] : points.size();
  }
  void AddPolyline(std::span<const PathPoint> polyline, bool isClosed) {
    starts.push_back(static_cast<std::uint32_t>(points.size()));
    closed.push_back(isClosed);
    points.insert(points.end(), polyline.begin(), polyline.end());
  }

  std::vector<DeviceBox> boxes;  // one per shape
  DeviceBox bounds;

  [[nodiscard]] bool PaintsLike(const Run& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
      case Kind::Stroke:
        return pen == other.pen;
      case Kind::Fill:
        return colour == other.colour;
      case Kind::FillAndOutline:
        return pen == other.pen;
      case Kind::Glyphs:
        return colour == other.colour && font == other.font;
      case Kind::Text:
        return colour == other.colour && textFont == other.textFont;
    }
    return false;
  }
  [[nodiscard]] ColorRef Colour() const {
    return kind == Kind::Stroke || kind == Kind::FillAndOutline ? pen.pen.colour : colour;
  }
  // Whether painting something of the colour within the box after this run could change a
  // pixel. Plain paint of one opaque colour over the same colour gives the same pixels in
  // either order, up to the rounding of anti-aliased edges.
  [[nodiscard]] bool OrderMatters(const DeviceBox& box, std::optional<ColorRef> paint) const {
    return paint != Colour() && Meets(box);
  }
  [[nodiscard]] bool Meets(const DeviceBox& box) const {
    return bounds.Meets(box) &&
           std::ranges::any_of(boxes, [&box](const DeviceBox& b) { return b.Meets(box); });
  }
  void AddBox(const DeviceBox& box) {
    if (boxes.empty()) {
      bounds = box;
    } else {
      bounds.Add(box);
    }
    boxes.push_back(box);
  }
};

PendingPaint::PendingPaint(cairo_t* cr, const cairo_matrix_t& deviceSpace)
    : cr_(cr), deviceSpace_(deviceSpace) {}

PendingPaint::~PendingPaint() = default;

void PendingPaint::SetHoldBack(bool holdBack) {
  Flush();
  holdBack_ = holdBack;
}

PendingPaint::Run& PendingPaint::RunFor(const Run& key, const DeviceBox& box) {
  if (heldShapes_ >= kMaxShapes) Flush();
  // The latest run that paints alike takes the shape when nothing held back after it meets
  // the shape's box; otherwise the shape starts a run of its own at the end.
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
    if ((*run)->PaintsLike(key)) return **run;
    if ((*run)->OrderMatters(box, key.Colour())) break;
  }
  if (runs_.size() >= kMaxRuns) Flush();
  auto made = std::make_unique<Run>();
  made->kind = key.kind;
  made->pen = key.pen;
  made->colour = key.colour;
  made->font = key.font;
  if (key.textFont) made->textFont.reset(cairo_scaled_font_reference(key.textFont.get()));
  runs_.push_back(std::move(made));
  return *runs_.back();
}

void PendingPaint::HoldPolyline(Run key, std::span<const PathPoint> points, bool closed) {
  const DeviceBox box = BoxOfPoints(points).Grown(StrokeMargin(key.pen.deviceWidth));
  Run& run = holdBack_ ? RunFor(key, box) : key;
  run.AddPolyline(points, closed);
  Took(run, box);
}

void PendingPaint::Stroke(const StrokePen& pen, std::span<const PathPoint> points, bool closed) {
  if (points.empty()) return;
  Run key;
  key.kind = Run::Kind::Stroke;
  key.pen = pen;
  HoldPolyline(std::move(key), points, closed);
}

void PendingPaint::Fill(ColorRef colour, std::span<const PathPoint> outline) {
  if (outline.size() < 3) return;
  Run key;
  key.kind = Run::Kind::Fill;
  key.colour = colour;
  const DeviceBox box = BoxOfPoints(outline).Grown(kEdgeMargin);
  Run& run = holdBack_ ? RunFor(key, box) : key;
  run.AddPolyline(outline, true);
  Took(run, box);
}

void PendingPaint::Fill(ColorRef colour, const FillRect& rect) {
  Run key;
  key.kind = Run::Kind::Fill;
  key.colour = colour;
  const DeviceBox box =
      DeviceBox{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}.Grown(kEdgeMargin);
  Run& run = holdBack_ ? RunFor(key, box) : key;
  run.rects.push_back(rect);
  Took(run, box);
}

void PendingPaint::Glyphs(const std::shared_ptr<const MusicFont>& font, ColorRef colour,
                          std::span<const cairo_glyph_t> glyphs, const DeviceBox& ink) {
  if (glyphs.empty()) return;
  Run key;
  key.kind = Run::Kind::Glyphs;
  key.colour = colour;
  key.font = font;
  const DeviceBox box = ink.Grown(kEdgeMargin);
  Run& run = holdBack_ ? RunFor(key, box) : key;
  run.glyphs.insert(run.glyphs.end(), glyphs.begin(), glyphs.end());
  Took(run, box);
}

void PendingPaint::FillAndOutline(const StrokePen& pen, std::span<const PathPoint> outline) {
  if (outline.empty()) return;
  Run key;
  key.kind = Run::Kind::FillAndOutline;
  key.pen = pen;
  HoldPolyline(std::move(key), outline, true);
}

void PendingPaint::Text(ColorRef colour, const TextGlyphs& text, PathPoint origin,
                        const DeviceBox& ink) {
  if (text.glyphs.empty() || text.font == nullptr) return;
  Run key;
  key.kind = Run::Kind::Text;
  key.colour = colour;
  // The key's own reference, for a run painted at once.
  key.textFont.reset(cairo_scaled_font_reference(text.font.get()));
  const DeviceBox box = ink.Grown(kEdgeMargin);
  Run& run = holdBack_ ? RunFor(key, box) : key;
  std::ranges::transform(text.glyphs, std::back_inserter(run.glyphs), [&](cairo_glyph_t glyph) {
    glyph.x += origin.x;
    glyph.y += origin.y;
    return glyph;
  });
  run.utf8 += text.utf8;
  run.clusters.insert(run.clusters.end(), text.clusters.begin(), text.clusters.end());
  Took(run, box);
}

void PendingPaint::Took(Run& run, const DeviceBox& box) {
  run.AddBox(box);
  if (holdBack_) {
    ++heldShapes_;
  } else {
    Paint(run);
  }
}

void PendingPaint::BeforeDirect(const DeviceBox& box, std::optional<ColorRef> plainColour) {
  // Runs up to the last one whose order against the shape matters are painted now, in order;
  // later ones keep waiting.
  const auto last = std::find_if(
      runs_.rbegin(), runs_.rend(),
      [&](const std::unique_ptr<Run>& run) { return run->OrderMatters(box, plainColour); });
  if (last == runs_.rend()) return;
  const auto end = last.base();
  for (auto run = runs_.begin(); run != end; ++run) {
    heldShapes_ -= (*run)->boxes.size();
    Paint(**run);
  }
  runs_.erase(runs_.begin(), end);
}

void PendingPaint::Flush() {
  for (const auto& run : runs_) Paint(*run);
  runs_.clear();
  heldShapes_ = 0;
}

void PendingPaint::Paint(const Run& run) {
  ++painted_.runs;
  painted_.shapes += run.boxes.size();
  cairo_save(cr_);
  cairo_set_matrix(cr_, &deviceSpace_);
  switch (run.kind) {
    case Run::Kind::Stroke:
      PaintStroke(run);
      break;
    case Run::Kind::Fill:
      PaintFill(run);
      break;
    case Run::Kind::FillAndOutline:
      PaintFillAndOutline(run);
      break;
    case Run::Kind::Glyphs:
      PaintGlyphs(run);
      break;
    case Run::Kind::Text:
      PaintText(run);
      break;
  }
  cairo_restore(cr_);
}

void PendingPaint::PaintStroke(const Run& run) const {
  // Vertical and horizontal lines of a solid pen join where they overlap; a dash pattern
  // starts again with each line, so dashed ones stay as they are. A row is kept as a column
  // turned: its y as the column's x, its ends as the column's top and bottom.
  const bool joinLines = !IsDashed(run.pen.pen, run.pen.deviceWidth);
  std::vector<Span> vertical;
  std::vector<Span> horizontal;
  cairo_new_path(cr_);
  for (std::size_t i = 0; i < run.starts.size(); ++i) {
    const std::size_t end = run.PolylineEnd(i);
    const PathPoint& first = run.points[run.starts[i]];
    const PathPoint& last = run.points[end - 1];
    const bool line = joinLines && !run.closed[i] && end - run.starts[i] == 2;
    if (line && last.x == first.x) {
      vertical.push_back({first.x, 0.0, std::min(first.y, last.y), std::max(first.y, last.y)});
    } else if (line && last.y == first.y) {
      horizontal.push_back({first.y, 0.0, std::min(first.x, last.x), std::max(first.x, last.x)});
    } else {
      AddPolyline(run, i);
    }
  }
  for (const Span& line : JoinedColumns(std::move(vertical))) {
    cairo_move_to(cr_, line.x, line.top);
    cairo_line_to(cr_, line.x, line.bottom);
  }
  for (const Span& row : JoinedColumns(std::move(horizontal))) {
    cairo_move_to(cr_, row.top, row.x);
    cairo_line_to(cr_, row.bottom, row.x);
  }
  if (ApplyPen(cr_, run.pen.pen, run.pen.deviceWidth)) {
    ApplyMix(cr_, R2_COPYPEN, run.pen.pen.colour);
    StrokePreserve(cr_);
  }
  cairo_new_path(cr_);
}

void PendingPaint::PaintFill(const Run& run) const {
  // Rectangles of one orientation under the winding rule: overlaps stay filled.
  std::vector<Span> columns;
  columns.reserve(run.rects.size());
  for (const auto& rect : run.rects) {
    columns.push_back({rect.x, rect.width, rect.y, rect.y + rect.height});
  }
  cairo_new_path(cr_);
  for (const Span& column : JoinedColumns(std::move(columns))) {
    cairo_rectangle(cr_, column.x, column.top, column.width, column.bottom - column.top);
  }
  // Polygons turn the way the rectangles do, so overlaps of any two stay filled too.
  for (std::size_t i = 0; i < run.starts.size(); ++i) AddPolyline(run, i);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  ApplyMix(cr_, R2_COPYPEN, run.colour);
  cairo_fill(cr_);
}

void PendingPaint::PaintFillAndOutline(const Run& run) const {
  cairo_new_path(cr_);
  for (std::size_t i = 0; i < run.starts.size(); ++i) AddPolyline(run, i);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  ApplyMix(cr_, R2_COPYPEN, run.pen.pen.colour);
  cairo_fill_preserve(cr_);
  if (ApplyPen(cr_, run.pen.pen, run.pen.deviceWidth)) StrokePreserve(cr_);
  cairo_new_path(cr_);
}

void PendingPaint::AddPolyline(const Run& run, std::size_t index) const {
  const std::size_t end = run.PolylineEnd(index);
  const PathPoint& first = run.points[run.starts[index]];
  cairo_move_to(cr_, first.x, first.y);
  for (std::size_t p = run.starts[index] + 1; p < end; ++p) {
    cairo_line_to(cr_, run.points[p].x, run.points[p].y);
  }
  if (run.closed[index]) cairo_close_path(cr_);
}

void PendingPaint::PaintGlyphs(const Run& run) const {
  // Row by row, left to right: a PDF shows the glyphs of one row as one string with an offset
  // each, where glyphs in another order would each move the text position on both axes.
  std::vector<cairo_glyph_t> rows = run.glyphs;
  std::ranges::stable_sort(rows, [](const cairo_glyph_t& a, const cairo_glyph_t& b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
  });
  SetSourceColour(cr_, run.colour);
  run.font->Select(cr_);
  cairo_show_glyphs(cr_, rows.data(), static_cast<int>(rows.size()));
}

void PendingPaint::PaintText(const Run& run) const {
  SetSourceColour(cr_, run.colour);
  cairo_set_scaled_font(cr_, run.textFont.get());
  if (cairo_surface_has_show_text_glyphs(cairo_get_target(cr_))) {
    cairo_show_text_glyphs(cr_, run.utf8.data(), static_cast<int>(run.utf8.size()),
                           run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                           run.clusters.data(), static_cast<int>(run.clusters.size()),
                           cairo_text_cluster_flags_t{});
  } else {
    cairo_show_glyphs(cr_, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  }
}

}  // namespace qv::gdi
