/*
 * Keeps GDI drawing state and turns logical shapes and texts into device-pixel paint on a Cairo
 * surface. A drawing call maps its points through the current mapping, then either queues the
 * paint with the surface's pending paint or draws through Cairo at once. Drawing at once starts
 * with BeforeDirect and the box that may be touched, then opens a CairoScope, builds a path and
 * leaves the painting to FillAndStroke or DrawText. Both ways use the same offsets and sizes, so a
 * shape's geometry does not depend on the way taken. The queue belongs to the surface, and the
 * context flushes it on destruction.
 */
#include "platform/gdi/devicecontext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "common/log.h"
#include "platform/gdi/filloutline.h"
#include "platform/gdi/fontcache.h"
#include "platform/gdi/musicfont.h"
#include "platform/gdi/penstroke.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/textfont.h"

namespace qv::gdi {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// In GDI, TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so these three
// names cover all the alignment flags.
constexpr unsigned kAlignmentBits = TA_UPDATECP | TA_CENTER | TA_BASELINE;

struct TechnologyRow {
  graphics::OutputDeviceType kind;
  int technology;
};

constexpr std::array<TechnologyRow, 3> kTechnologies{{
    {graphics::OutputDeviceType::Display, DT_RASDISPLAY},
    {graphics::OutputDeviceType::Printer, DT_RASPRINTER},
    {graphics::OutputDeviceType::Metafile, DT_METAFILE},
}};

// Restores the Cairo state and the surface's device-pixel space around one drawing call.
class CairoScope {
 public:
  // The save must come before the transform is reset, or the restore would not bring back the
  // caller's matrix.
  explicit CairoScope(const Surface& surface) : cr_(surface.DrawingContext()) {
    cairo_save(cr_);
    surface.ResetTransform();
  }
  ~CairoScope() { cairo_restore(cr_); }
  CairoScope(const CairoScope&) = delete;
  CairoScope& operator=(const CairoScope&) = delete;

 private:
  cairo_t* cr_;
};

std::vector<geom::Point<int>> ToDevice(const Mapping& mapping,
                                       std::span<const geom::Point<int>> points) {
  std::vector<geom::Point<int>> device;
  device.reserve(points.size());
  for (const auto& p : points) device.push_back(mapping.ToDevice(p));
  return device;
}

// Shifts both coordinates by the same offset AddPath uses, so a held outline has the same
// coordinates as one drawn at once.
std::vector<PendingPaint::PathPoint> OffsetPath(std::span<const geom::Point<int>> devicePoints,
                                                double offset) {
  std::vector<PendingPaint::PathPoint> path;
  path.reserve(devicePoints.size());
  for (const auto& p : devicePoints) path.push_back({p.x + offset, p.y + offset});
  return path;
}

// Past the points, the most a pen of this width paints (half the width, a miter join of a thin
// pen, anti-aliasing).
DeviceBox BoxOfDevicePoints(std::span<const geom::Point<int>> points, int penWidth) {
  // Needs at least one point. Starting from the first one, not from zeros, keeps the device origin
  // out of the box of a distant shape.
  DeviceBox box{static_cast<double>(points.front().x), static_cast<double>(points.front().y),
                static_cast<double>(points.front().x), static_cast<double>(points.front().y)};
  for (const auto& p : points) box.Add({1.0 * p.x, 1.0 * p.y, 1.0 * p.x, 1.0 * p.y});
  // A pen 3 pixels wide gives a margin of 11.
  return box.Grown(penWidth + 8.0);
}

}  // namespace

DeviceContext::DeviceContext(Surface& surface)
    : surface_(surface), state_(surface.Dpi(), surface.Dpi()) {}

// The surface must still be alive here. Its queue is not split by context, so this paints
// everything waiting there.
DeviceContext::~DeviceContext() { surface_.Pending().Flush(); }

graphics::OutputDeviceType DeviceContext::DeviceKind() const { return surface_.DeviceKind(); }

int DeviceContext::GetDeviceCaps(int index) const {
  const auto pixels = surface_.PixelSize();
  const int dpi = surface_.Dpi();
  // Rounds to the nearest millimetre: 960 pixels at 96 dpi are 960 * 25.4 / 96 = 254.
  auto millimetres = [dpi](int count) {
    return static_cast<int>(std::lround(count * kMillimetresPerInch / dpi));
  };
  switch (index) {
    case TECHNOLOGY: {
      const auto* row = std::ranges::find(kTechnologies, DeviceKind(), &TechnologyRow::kind);
      // A device kind without a row in the table reports itself as a raster display.
      return row == kTechnologies.end() ? DT_RASDISPLAY : row->technology;
    }
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    case HORZRES:
      return pixels.width;
    case VERTRES:
      return pixels.height;
    case HORZSIZE:
      return millimetres(pixels.width);
    case VERTSIZE:
      return millimetres(pixels.height);
    default:
      return 0;
  }
}

GdiHandle DeviceContext::SelectObject(const GdiHandle& object) {
  if (!object) return {};
  GdiHandle* slot = nullptr;
  // Each kind has its own slot. A new ObjectKind needs a case here, since the slot pointer is
  // dereferenced right after the switch.
  switch (object.Kind()) {
    case ObjectKind::Pen:
      slot = &state_.pen;
      break;
    case ObjectKind::Brush:
      slot = &state_.brush;
      break;
    case ObjectKind::Font:
      slot = &state_.font;
      break;
  }
  GdiHandle previous = *slot;
  *slot = object;
  return previous;
}

GdiHandle DeviceContext::GetCurrentObject(ObjectKind kind) const {
  switch (kind) {
    case ObjectKind::Pen:
      return state_.pen;
    case ObjectKind::Brush:
      return state_.brush;
    case ObjectKind::Font:
      return state_.font;
  }
  return {};
}

// Only the low 24 bits are kept, so 0x02123456 is stored, and later returned, as 0x123456.
ColorRef DeviceContext::SetTextColor(ColorRef colour) {
  return std::exchange(state_.textColour, colour & 0xffffffu);
}

ColorRef DeviceContext::SetBkColor(ColorRef colour) {
  return std::exchange(state_.bkColour, colour & 0xffffffu);
}

int DeviceContext::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}

int DeviceContext::SetROP2(int rop2) {
  if (rop2 < 1 || rop2 > 16) return 0;
  return std::exchange(state_.rop2, rop2);
}

unsigned DeviceContext::SetTextAlign(unsigned flags) {
  // Zero passes this test, as it is the default top and left alignment.
  if ((flags & ~kAlignmentBits) != 0) return GDI_ERROR;
  return std::exchange(state_.textAlign, flags);
}

int DeviceContext::SetGraphicsMode(int mode) {
  if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
  return std::exchange(state_.graphicsMode, mode);
}

bool DeviceContext::SetTextJustification(int extra, int breaks) {
  state_.justificationExtra = extra;
  state_.justificationBreaks = breaks;
  return true;
}

int DeviceContext::SetMapMode(int mode) { return state_.mapping.SetMode(mode); }

DeviceContext::Point DeviceContext::SetWindowOrg(Point origin) {
  const Point previous = state_.mapping.WindowOrg();
  state_.mapping.SetWindowOrg(origin);
  return previous;
}

DeviceContext::Point DeviceContext::SetViewportOrg(Point origin) {
  const Point previous = state_.mapping.ViewportOrg();
  state_.mapping.SetViewportOrg(origin);
  return previous;
}

std::optional<DeviceContext::Size> DeviceContext::SetWindowExt(Size extent) {
  // Read before the change, because the mapping keeps only the new extent once it has accepted it.
  const Size previous = state_.mapping.WindowExt();
  if (!state_.mapping.SetWindowExt(extent)) return std::nullopt;
  return previous;
}

std::optional<DeviceContext::Size> DeviceContext::SetViewportExt(Size extent) {
  const Size previous = state_.mapping.ViewportExt();
  if (!state_.mapping.SetViewportExt(extent)) return std::nullopt;
  return previous;
}

// Copies the whole state, mapping and current point included, and leaves the current one in force.
int DeviceContext::SaveDC() {
  saved_.push_back(state_);
  return SaveLevel();
}

bool DeviceContext::RestoreDC(int level) {
  const int count = SaveLevel();
  // With three saves, -1 gives 3 + (-1) + 1 = 3, the last save, and -3 gives 1, the first. Level 0
  // stays 0 and is refused below.
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return false;
  // The copy must come before the resize, which destroys the restored save together with all later
  // ones. After RestoreDC(2) with three saves, one is left.
  state_ = saved_[static_cast<std::size_t>(target - 1)];
  // This never grows the vector. The second argument is there because DcState has no default
  // constructor, which the one-argument resize would need.
  saved_.resize(static_cast<std::size_t>(target - 1), state_);
  return true;
}

// The point is kept in logical units and mapped only when a line is drawn, so a change of mapping
// between MoveTo and LineTo also moves the line's start on the device.
DeviceContext::Point DeviceContext::MoveTo(Point point) {
  return std::exchange(state_.currentPoint, point);
}

// A width of zero or less means a one-pixel pen under any mapping. Other widths follow the
// horizontal scale alone; the absolute value allows for a mirrored axis, and the minimum of 1
// keeps thin pens visible when scaled down.
int DeviceContext::PenDeviceWidth(const LogPen& pen) const {
  if (pen.width <= 0) return 1;
  return std::max(1, std::abs(state_.mapping.DeviceLengthX(pen.width)));
}

// Expects an open CairoScope, as the points are already in device pixels. On an empty path Cairo
// treats the first line_to as a move_to, so no separate start is needed.
void DeviceContext::AddPath(std::span<const Point> devicePoints, double offset, bool close) const {
  cairo_t* cr = surface_.DrawingContext();
  cairo_new_path(cr);
  for (const auto& p : devicePoints) cairo_line_to(cr, p.x + offset, p.y + offset);
  if (close) cairo_close_path(cr);
}

// Fills the current path with the brush and strokes it with the pen, each only when asked and
// not null, under the context's raster mix.
void DeviceContext::FillAndStroke(bool fill, bool stroke, int penWidth) const {
  cairo_t* cr = surface_.DrawingContext();
  const LogBrush* brush = state_.brush.AsBrush();
  if (fill && brush != nullptr && brush->style != BS_NULL) {
    ApplyMix(cr, state_.rop2, brush->colour);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The path is preserved so that the pen can stroke the same outline afterwards, on top of the
    // fill.
    cairo_fill_preserve(cr);
  }
  const LogPen* pen = state_.pen.AsPen();
  if (stroke && pen != nullptr && ApplyPen(cr, *pen, penWidth)) {
    ApplyMix(cr, state_.rop2, pen->colour);
    StrokePreserve(cr);
  }
  // cairo_save does not cover the current path, so one left here would outlive the CairoScope and
  // join the next drawing.
  cairo_new_path(cr);
}

// The current point moves even when a null pen paints nothing. It is read into the line first,
// since the next statement overwrites it.
bool DeviceContext::LineTo(Point point) {
  const std::array<Point, 2> line{state_.currentPoint, point};
  state_.currentPoint = point;
  return Polyline(line);
}

bool DeviceContext::Polyline(std::span<const Point> points) {
  // A single point succeeds without painting; an empty list fails.
  if (points.size() < 2) return points.size() == 1;
  const LogPen* pen = state_.pen.AsPen();
  if (pen == nullptr || pen->style == PS_NULL) return true;
  const int width = PenDeviceWidth(*pen);
  const auto device = ToDevice(state_.mapping, points);
  if (IsPlainMix(state_.rop2)) {
    HoldStroke(device, *pen, width);
    return true;
  }
  // Called before the CairoScope opens and before any paint of this line, so that the pending
  // paint can be dealt with first. No colour is passed, because this mix depends on what is
  // already on the screen.
  surface_.Pending().BeforeDirect(BoxOfDevicePoints(device, width));
  CairoScope scope(surface_);
  AddPath(device, PixelOffset(width), false);
  FillAndStroke(false, true, width);
  return true;
}

void DeviceContext::HoldStroke(std::span<const Point> devicePoints, const LogPen& pen,
                               int width) const {
  surface_.Pending().Stroke({pen, width}, OffsetPath(devicePoints, PixelOffset(width)));
}

// Two points are accepted and give a closed line there and back. Without a pen the width counts as
// 1, which still sets the offset of the fill.
bool DeviceContext::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return false;
  const LogPen* pen = state_.pen.AsPen();
  const int width = pen ? PenDeviceWidth(*pen) : 1;
  const auto device = ToDevice(state_.mapping, points);
  // HoldPolygon refuses before it queues anything, so falling through to the direct drawing cannot
  // paint the polygon twice.
  if (IsPlainMix(state_.rop2) && HoldPolygon(device, width)) return true;
  surface_.Pending().BeforeDirect(BoxOfDevicePoints(device, width), PlainColour(true, true));
  CairoScope scope(surface_);
  AddPath(device, PixelOffset(width), true);
  FillAndStroke(true, true, width);
  return true;
}

// Queues the polygon's fill and outline, or returns false with nothing queued. Only simple
// outlines are taken for filling: they have the same inside under the even-odd and the winding
// rule, so they can share a winding fill with other shapes.
bool DeviceContext::HoldPolygon(std::span<const Point> devicePoints, int penWidth) const {
  if (!surface_.Pending().HoldsBack()) return false;
  const LogBrush* brush = state_.brush.AsBrush();
  const bool fill = brush != nullptr && brush->style != BS_NULL;
  const LogPen* pen = state_.pen.AsPen();
  const bool stroke = pen != nullptr && pen->style != PS_NULL;
  const auto path = OffsetPath(devicePoints, PixelOffset(penWidth));
  // Without a fill the outline may cross itself, so its shape is not checked.
  if (!fill) {
    if (stroke) surface_.Pending().Stroke({*pen, penWidth}, path, true);
    return true;
  }
  const auto turn = SimpleOutlineTurn(devicePoints);
  if (!turn) return false;
  auto outline = path;
  // All held fills must turn the same way, or overlaps would cancel out under the winding rule.
  // The corners (0,0), (4,0), (4,4), (0,4) give a doubled area of +32 and stay as they are; in the
  // opposite order they give -32 and are reversed.
  if (*turn == OutlineTurn::Backward) std::ranges::reverse(outline);
  // Fill and outline of one colour can go in as a single item. A dashed pen is kept apart and
  // stroked along the path in the caller's order.
  if (stroke && pen->colour == brush->colour && !IsDashed(*pen, penWidth)) {
    surface_.Pending().FillAndOutline({*pen, penWidth}, outline);
    return true;
  }
  // An outline without area, such as a two-point polygon, has nothing to fill but is still
  // stroked.
  if (*turn != OutlineTurn::None) surface_.Pending().Fill(brush->colour, outline);
  if (stroke) surface_.Pending().Stroke({*pen, penWidth}, path, true);
  return true;
}

bool DeviceContext::Rectangle(const Rect& rect) {
  const Point a = LPtoDP({rect.left, rect.top});
  const Point b = LPtoDP({rect.right, rect.bottom});
  // The mapping may flip either axis, so the corners are sorted after conversion, not before.
  const int left = std::min(a.x, b.x);
  const int right = std::max(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int bottom = std::max(a.y, b.y);
  const LogPen* pen = state_.pen.AsPen();
  const bool nullPen = pen == nullptr || pen->style == PS_NULL;
  if (nullPen && IsPlainMix(state_.rop2)) {
    // From 0 to 10 this fills 9 pixels, while a rectangle with a pen fills 10. Such fills are
    // queued even when the surface is not holding paint back.
    HoldFill(left, top, right - left - 1, bottom - top - 1);
    return true;
  }
  if (IsPlainMix(state_.rop2) && surface_.Pending().HoldsBack()) {
    // The pen can be dereferenced here, since a null pen under a plain mix has returned above.
    HoldFramed(left, top, right, bottom, *pen);
    return true;
  }
  const std::array<Point, 2> corners{Point{left, top}, Point{right, bottom}};
  surface_.Pending().BeforeDirect(BoxOfDevicePoints(corners, nullPen ? 1 : PenDeviceWidth(*pen)),
                                  PlainColour(true, !nullPen));
  CairoScope scope(surface_);
  cairo_t* cr = surface_.DrawingContext();
  if (nullPen) {
    cairo_rectangle(cr, left, top, right - left - 1, bottom - top - 1);
    FillAndStroke(true, false, 1);
    return true;
  }
  const int width = PenDeviceWidth(*pen);
  // Fill and frame need separate paths: the fill spans the full width, while the frame's path is
  // one pixel shorter each way to keep the right and bottom edges out.
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  FillAndStroke(true, false, width);
  const double offset = PixelOffset(width);
  cairo_rectangle(cr, left + offset, top + offset, right - left - 1, bottom - top - 1);
  FillAndStroke(false, true, width);
  return true;
}

// A red brush with a black pen gives no colour, both in black give black, and a null brush leaves
// the pen's colour. The result is also empty when neither of them paints.
std::optional<ColorRef> DeviceContext::PlainColour(bool fill, bool stroke) const {
  if (!IsPlainMix(state_.rop2)) return std::nullopt;
  std::optional<ColorRef> colour;
  const LogBrush* brush = state_.brush.AsBrush();
  if (fill && brush != nullptr && brush->style != BS_NULL) colour = brush->colour;
  const LogPen* pen = state_.pen.AsPen();
  if (stroke && pen != nullptr && pen->style != PS_NULL) {
    if (colour && *colour != pen->colour) return std::nullopt;
    colour = pen->colour;
  }
  return colour;
}

// Must keep the same geometry as the direct branch of Rectangle. The fill is queued before the
// frame so that the frame lies over it.
void DeviceContext::HoldFramed(int left, int top, int right, int bottom, const LogPen& pen) const {
  HoldFill(left, top, right - left, bottom - top);
  const int width = PenDeviceWidth(pen);
  const double offset = PixelOffset(width);
  const double x = left + offset;
  const double y = top + offset;
  const double across = right - left - 1;
  const double down = bottom - top - 1;
  const std::array<PendingPaint::PathPoint, 4> frame{
      {{x, y}, {x + across, y}, {x + across, y + down}, {x, y + down}}};
  surface_.Pending().Stroke({pen, width}, frame, true);
}

// A null brush or a zero side queues nothing. A pen-less rectangle with equal left and right of 5
// arrives with width -1 and becomes one pixel starting at 4.
void DeviceContext::HoldFill(int left, int top, int width, int height) const {
  const LogBrush* brush = state_.brush.AsBrush();
  if (brush == nullptr || brush->style == BS_NULL || width == 0 || height == 0) return;
  // Cairo fills a rectangle of negative size on the other side of its corner; held rectangles
  // are all turned one way so that the winding rule keeps their overlaps filled.
  const double x = width < 0 ? left + width : left;
  const double y = height < 0 ? top + height : top;
  surface_.Pending().Fill(brush->colour, {x, y, static_cast<double>(std::abs(width)),
                                          static_cast<double>(std::abs(height))});
}

bool DeviceContext::Ellipse(const Rect& rect) {
  const Point a = LPtoDP({rect.left, rect.top});
  const Point b = LPtoDP({rect.right, rect.bottom});
  // The outline runs through pixel centres. From 0 to 10 the width is 9 and the centre 0.5 + 4.5 =
  // 5, so the curve spans 0.5 to 9.5. One pixel or less in either direction paints nothing and
  // still succeeds.
  const double width = std::abs(b.x - a.x) - 1;
  const double height = std::abs(b.y - a.y) - 1;
  if (width <= 0 || height <= 0) return true;
  const LogPen* pen = state_.pen.AsPen();
  const int penWidth = pen ? PenDeviceWidth(*pen) : 1;
  surface_.Pending().BeforeDirect(BoxOfDevicePoints(std::array<Point, 2>{a, b}, penWidth),
                                  PlainColour(true, true));
  CairoScope scope(surface_);
  cairo_t* cr = surface_.DrawingContext();
  cairo_translate(cr, std::min(a.x, b.x) + 0.5 + width / 2, std::min(a.y, b.y) + 0.5 + height / 2);
  cairo_scale(cr, width / 2, height / 2);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  // The path keeps its device coordinates once built. Resetting the matrix before the stroke keeps
  // the pen from being stretched along with the unit circle.
  cairo_identity_matrix(cr);
  FillAndStroke(true, true, penWidth);
  return true;
}

// Realizes the selected font at its device height on each call, so a changed mapping takes effect
// at once. Callers must check for null.
std::shared_ptr<const RealizedFont> DeviceContext::CurrentFont() const {
  const LogFont* font = state_.font.AsFont();
  if (font == nullptr) return nullptr;
  int deviceHeight = std::abs(state_.mapping.DeviceLengthY(font->height));
  // Zero asks GDI for a default height, so a small font that rounds down to nothing is kept at 1.
  if (font->height != 0 && deviceHeight == 0) deviceHeight = 1;
  // In GDI the sign tells character height (negative) from cell height (positive), so it is put
  // back after the absolute value removed any flip of the mapping. At half scale, -12 becomes 6
  // and then -6.
  if (font->height < 0) deviceHeight = -deviceHeight;
  auto realized = FontCache::Instance().Get(*font, deviceHeight);
  return realized ? *realized : nullptr;
}

bool DeviceContext::HoldText(Point deviceAt, std::string_view text, const TextFont& font) const {
  const TextFont::Shaped& shaped = font.Shape(text);
  // Refusing before the first piece is queued lets the caller draw the whole text directly.
  if (!shaped.pieces) return false;
  const TextPlace place = PlaceText(deviceAt, shaped.width, font);
  const DeviceBox box = TextBox(place, font);
  for (const auto& piece : *shaped.pieces) {
    // The pieces share one origin and the box of the whole text.
    surface_.Pending().Text(state_.textColour, piece, {place.x, place.baseline}, box);
  }
  return true;
}

DeviceContext::TextPlace DeviceContext::PlaceText(Point deviceAt, double width,
                                                  const RealizedFont& font) const {
  const unsigned align = state_.textAlign;
  double x = deviceAt.x;
  // The whole mask has to be compared, and before TA_RIGHT, because centred text also has that bit
  // set. At x = 100 a text 40 wide starts at 80 when centred and at 60 when aligned right.
  if ((align & TA_CENTER) == TA_CENTER) {
    x -= width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    x -= width;
  }
  double baseline = deviceAt.y;
  // The given point is already on the baseline. This test comes before TA_BOTTOM for the same
  // reason of shared bits.
  if ((align & TA_BASELINE) == TA_BASELINE) {
  } else if ((align & TA_BOTTOM) != 0) {
    baseline -= font.Descent();
  } else {
    baseline += font.Ascent();
  }
  return {x, baseline, width};
}

// Needs an open CairoScope. The background cell goes down before the glyphs, with its width
// rounded to whole pixels; the raster mix plays no part in texts.
void DeviceContext::DrawText(const TextPlace& place, std::string_view text,
                             const RealizedFont& font) const {
  cairo_t* cr = surface_.DrawingContext();
  if (state_.bkMode == OPAQUE) {
    SetSourceColour(cr, state_.bkColour);
    cairo_rectangle(cr, place.x, place.baseline - font.Ascent(), std::round(place.width),
                    font.CellHeight());
    cairo_fill(cr);
  }
  SetSourceColour(cr, state_.textColour);
  font.Draw(cr, place.x, place.baseline, text);
}

bool DeviceContext::TextOut(Point at, std::string_view text) {
  return ExtTextOut(at, 0, nullptr, text);
}

bool DeviceContext::ExtTextOut(Point at, unsigned options, const Rect* clip,
                               std::string_view text) {
  const auto font = CurrentFont();
  if (font == nullptr) return false;
  // A clip rectangle without either option is ignored, and the text can still be queued.
  const bool clipped = clip != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
  const bool plain = !clipped && state_.bkMode == TRANSPARENT;
  const auto music = std::dynamic_pointer_cast<const MusicFont>(font);
  if (music == nullptr && plain && surface_.Pending().HoldsBack()) {
    const auto* words = dynamic_cast<const TextFont*>(font.get());
    // When the text cannot be queued, control goes on to the direct drawing below.
    if (words != nullptr && HoldText(LPtoDP(at), text, *words)) return true;
  }
  const TextPlace place = PlaceText(LPtoDP(at), font->Width(text), *font);
  // Music glyphs are queued whether or not the surface holds paint back. With a clip or an opaque
  // background they are drawn directly like other texts.
  if (music != nullptr && plain) {
    surface_.Pending().Glyphs(music, state_.textColour,
                              music->Glyphs(place.x, place.baseline, text),
                              music->InkBox(text, place.x, place.baseline));
    return true;
  }
  if (clipped || state_.bkMode == OPAQUE) {
    // The clip rectangle or the background cell is painted too, in another colour and perhaps
    // outside the text's box, so the whole surface is given.
    surface_.Pending().BeforeDirect(DeviceBox::Everywhere());
  } else {
    surface_.Pending().BeforeDirect(TextBox(place, *font), state_.textColour);
  }
  CairoScope scope(surface_);
  cairo_t* cr = surface_.DrawingContext();
  if (clipped) {
    const Point a = LPtoDP({clip->left, clip->top});
    const Point b = LPtoDP({clip->right, clip->bottom});
    cairo_rectangle(cr, std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
    if ((options & ETO_OPAQUE) != 0) {
      SetSourceColour(cr, state_.bkColour);
      // The rectangle is preserved because ETO_CLIPPED may still need it as the clip.
      cairo_fill_preserve(cr);
    }
    // The clip lasts until the CairoScope ends, so it limits this text only.
    if ((options & ETO_CLIPPED) != 0) cairo_clip(cr);
    // With ETO_OPAQUE alone the rectangle is still the current path and has to go before the text
    // is drawn.
    cairo_new_path(cr);
  }
  DrawText(place, text, *font);
  return true;
}

// Generous: a text's ink may reach past its cell by a cell height.
DeviceBox DeviceContext::TextBox(const TextPlace& place, const RealizedFont& font) {
  const double margin = font.CellHeight() + 2.0;
  return DeviceBox{place.x, place.baseline - font.Ascent(), place.x + place.width,
                   place.baseline + font.Descent()}
      .Grown(margin);
}

std::optional<DeviceContext::Size> DeviceContext::GetTextExtent(std::string_view text) const {
  const auto font = CurrentFont();
  if (font == nullptr) return std::nullopt;
  // The width is rounded to whole device pixels before it is converted, so the result follows the
  // mapping's resolution. Absolute values keep the size positive when an axis is flipped.
  const int width = static_cast<int>(std::lround(font->Width(text)));
  return Size{std::abs(state_.mapping.LogicalLengthX(width)),
              std::abs(state_.mapping.LogicalLengthY(font->CellHeight()))};
}

}  // namespace qv::gdi
