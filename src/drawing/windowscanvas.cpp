/*
 * Implements drawing on a device context with pens, brushes and fonts taken from the shared
 * CanvasCaches. A canvas saves the context when built and restores it when destroyed, and in
 * between most calls select what they need, draw, and put the earlier object back. Scaled calls
 * use the mapping already set on the context; the unscaled ones save it, switch to device pixels,
 * draw and restore. Symbols pass through a choice between a primary and a secondary music font
 * before their glyph is written as text.
 */
#include "drawing/windowscanvas.h"

#include <array>
#include <string_view>
#include <utility>

#include "drawing/canvascaches.h"
#include "drawing/gdiwrappers.h"

namespace qv::graphics::win {

namespace {

// One alignment with its GDI flags for scaled text and for text drawn in device units.
struct AlignRow {
  TextAlign align;
  unsigned flags;
  unsigned unscaledFlags;
};

// GDI's top and left flags are both 0, so TA_CENTER alone already means top centre. In the
// unscaled column the three top rows all use the left baseline point.
constexpr std::array<AlignRow, 6> kAlignments{{
    {TextAlign::BaselineLeft, gdi::TA_BASELINE, gdi::TA_BASELINE},
    {TextAlign::BaselineCentre, gdi::TA_BASELINE | gdi::TA_CENTER,
     gdi::TA_BASELINE | gdi::TA_CENTER},
    {TextAlign::BaselineRight, gdi::TA_BASELINE | gdi::TA_RIGHT, gdi::TA_BASELINE | gdi::TA_RIGHT},
    {TextAlign::TopLeft, gdi::TA_TOP | gdi::TA_LEFT, gdi::TA_BASELINE},
    {TextAlign::TopCentre, gdi::TA_CENTER, gdi::TA_BASELINE},
    {TextAlign::TopRight, gdi::TA_RIGHT, gdi::TA_BASELINE},
}};

// A value missing from the table falls back to the first row, baseline left, so that row has to
// stay in front.
const AlignRow& RowOf(TextAlign align) {
  for (const auto& row : kAlignments) {
    if (row.align == align) return row;
  }
  return kAlignments.front();
}

// Selects an object for one call unless it is already current (or null), and reselects the
// previous one afterwards.
class ScopedSelect {
 public:
  ScopedSelect(gdi::DeviceContext& dc, const gdi::GdiHandle& object, gdi::ObjectKind kind)
      : dc_(dc) {
    if (object && dc.GetCurrentObject(kind) != object) previous_ = dc.SelectObject(object);
  }
  ~ScopedSelect() {
    if (previous_) dc_.SelectObject(previous_);
  }
  // A copy would reselect the previous object a second time.
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  gdi::DeviceContext& dc_;
  // Stays empty when the constructor selected nothing, which tells the destructor to leave the
  // context alone.
  gdi::GdiHandle previous_;
};

// Text colour and background for one glyph or text, put back afterwards.
class ScopedTextState {
 public:
  ScopedTextState(gdi::DeviceContext& dc, gdi::ColorRef colour,
                  std::optional<gdi::ColorRef> background)
      : dc_(dc),
        textColour_(dc.SetTextColor(colour)),
        bkMode_(dc.SetBkMode(background ? gdi::OPAQUE : gdi::TRANSPARENT)) {
    if (background) bkColour_ = dc.SetBkColor(*background);
  }
  ~ScopedTextState() {
    dc_.SetTextColor(textColour_);
    dc_.SetBkMode(bkMode_);
    if (bkColour_) dc_.SetBkColor(*bkColour_);
  }
  ScopedTextState(const ScopedTextState&) = delete;
  ScopedTextState& operator=(const ScopedTextState&) = delete;

 private:
  gdi::DeviceContext& dc_;
  gdi::ColorRef textColour_;
  int bkMode_;
  // Empty when no background was given; the context's colour was then not touched and is not
  // written back.
  std::optional<gdi::ColorRef> bkColour_;
};

std::optional<gdi::ColorRef> BackgroundOf(const Pen& style) {
  if (!style.filled) return std::nullopt;
  return style.fillColour.ToColorRef();
}

// Cuts the text at its first zero byte: "ab", a zero and "cd" give "ab". Without a zero, find
// returns npos and the whole text is kept. The view points into the string, which must outlive it.
std::string_view UpToZero(const std::string& text) {
  return std::string_view(text).substr(0, text.find('\0'));
}

}  // namespace

unsigned TextAlignFlags(TextAlign align) { return RowOf(align).flags; }
unsigned UnscaledTextAlignFlags(TextAlign align) { return RowOf(align).unscaledFlags; }

WindowsCanvas::WindowsCanvas(gdi::DeviceContext& dc, std::any currentObject)
    : dc_(dc), saveLevel_(dc.SaveDC()), currentObject_(std::move(currentObject)) {}

WindowsCanvas::~WindowsCanvas() {
  // SaveDC returns 0 on failure, and then there is nothing to restore. Restoring to the stored
  // level also discards any later saves still open on the context.
  if (saveLevel_ > 0) dc_.RestoreDC(saveLevel_);
}

OutputDeviceType WindowsCanvas::GetOutputDeviceType() const {
  return win::GetOutputDeviceType(dc_);
}

void WindowsCanvas::DrawLine(const Point& from, const Point& to, const Pen& pen) {
  gdi::GdiHandle handle = CanvasCaches::Instance().PenFor(pen);
  gdi::GdiHandle previous = handle ? dc_.SelectObject(handle) : gdi::GdiHandle{};
  // LineTo draws from the current position, so the move has to come first. GDI leaves out the end
  // point itself.
  dc_.MoveTo(from);
  dc_.LineTo(to);
  if (previous) dc_.SelectObject(previous);
}

void WindowsCanvas::DrawPolyline(const std::vector<Point>& points, const Pen& pen) {
  if (points.size() < 2) return;
  ScopedSelect selectPen(dc_, CanvasCaches::Instance().PenFor(pen), gdi::ObjectKind::Pen);
  dc_.Polyline(points);
}

// Uses whatever pen and brush the context holds, unlike the two rectangle calls that select their
// own.
void WindowsCanvas::DrawRectangle(const Rect& rect) { dc_.Rectangle(rect); }

void WindowsCanvas::FillPolygon(const std::vector<Point>& points, const Pen& pen) {
  if (points.size() < 2) return;
  auto& caches = CanvasCaches::Instance();
  ScopedSelect selectPen(dc_, caches.PenFor(pen), gdi::ObjectKind::Pen);
  // The null brush leaves the interior unpainted, so an unfilled pen gives an outline only. The
  // selections are undone in reverse order after the polygon is drawn.
  ScopedSelect selectBrush(dc_,
                           pen.filled ? caches.BrushFor(pen) : gdi::GetStockObject(gdi::NULL_BRUSH),
                           gdi::ObjectKind::Brush);
  dc_.Polygon(points);
}

void WindowsCanvas::FillRectangle(const Rect& rect, const Colour& colour) {
  // The null pen suppresses the outline. BrushFor takes a Pen, so the colour is wrapped in one
  // that is never selected.
  ScopedSelect selectPen(dc_, gdi::GetStockObject(gdi::NULL_PEN), gdi::ObjectKind::Pen);
  ScopedSelect selectBrush(dc_, CanvasCaches::Instance().BrushFor(Pen(colour, 1.0F)),
                           gdi::ObjectKind::Brush);
  dc_.Rectangle(rect);
}

void WindowsCanvas::DrawRectangleWithPen(const Rect& rect, const Pen& pen) {
  ScopedSelect selectPen(dc_, CanvasCaches::Instance().PenFor(pen), gdi::ObjectKind::Pen);
  dc_.Rectangle(rect);
}

void WindowsCanvas::DrawText(const std::string& text, const Point& at, const FontSpec& font,
                             const Colour& colour, TextAlign align) {
  ScopedSelect selectFont(dc_, CanvasCaches::Instance().TextFont(font), gdi::ObjectKind::Font);
  ScopedTextState textState(dc_, colour.ToColorRef(), std::nullopt);
  // The alignment decides whether the point marks the baseline or the top, and which side of the
  // text. It has no scoped helper, so it is put back by hand below.
  const unsigned previousAlign = dc_.SetTextAlign(TextAlignFlags(align));
  dc_.TextOut(at, UpToZero(text));
  dc_.SetTextAlign(previousAlign);
}

gdi::GdiHandle WindowsCanvas::SymbolFont(SymbolIndex symbol, const FontSpec& primary,
                                         const FontSpec& secondary) {
  auto& caches = CanvasCaches::Instance();
  // The secondary font needs both a symbol that names a font and a secondary face; lacking either,
  // the primary is tried. With no primary face the result is empty, which ScopedSelect takes as
  // keeping the current font.
  if (!FontUtils::GetSymbolFontName(symbol).empty() && !secondary.faceName.empty()) {
    return caches.MusicFont(secondary);
  }
  if (!primary.faceName.empty()) return caches.MusicFont(primary);
  return {};
}

// Writes with the font and alignment in effect, so callers select the font first. A filled style
// paints its fill colour behind the glyph.
void WindowsCanvas::DrawGlyph(SymbolIndex symbol, const Point& at, const Pen& style) {
  ScopedTextState textState(dc_, style.colour.ToColorRef(), BackgroundOf(style));
  dc_.TextOut(at, GlyphText(FontUtils::GetSymbolGlyph(symbol)));
}

void WindowsCanvas::DrawSymbol(SymbolIndex symbol, const Point& at, const FontSpec& primary,
                               const FontSpec& secondary, const Pen& style) {
  ScopedSelect selectFont(dc_, SymbolFont(symbol, primary, secondary), gdi::ObjectKind::Font);
  DrawGlyph(symbol, at, style);
}

geom::Size<int> WindowsCanvas::GetSymbolExtent(SymbolIndex symbol, const FontSpec& primary,
                                               const FontSpec& secondary) {
  // Uses the same font choice as DrawSymbol, so the measured extent matches what is drawn.
  ScopedSelect selectFont(dc_, SymbolFont(symbol, primary, secondary), gdi::ObjectKind::Font);
  return win::GetSymbolExtent(dc_, symbol);
}

IRenderer::Point WindowsCanvas::LPtoDP(const Point& point) { return dc_.LPtoDP(point); }

// After this one unit is one pixel counted from the surface's corner. The origins are cleared
// explicitly because changing the map mode does not reset them. Nothing is put back here, so
// callers must enclose it in SaveDC and RestoreDC.
void WindowsCanvas::SelectForDeviceUnits() {
  dc_.SetGraphicsMode(gdi::GM_COMPATIBLE);
  dc_.SetMapMode(gdi::MM_TEXT);
  dc_.SetWindowOrg({0, 0});
  dc_.SetViewportOrg({0, 0});
}

void WindowsCanvas::DrawTextUnscaled(const std::string& text, const Point& at, const FontSpec& font,
                                     const Colour& colour, TextAlign align) {
  // The point is in device pixels, so a logical position has to go through LPtoDP before the call,
  // while the page mapping is still in force.
  dc_.SaveDC();
  SelectForDeviceUnits();
  dc_.SelectObject(CanvasCaches::Instance().DeviceTextFont(font));
  dc_.SetTextAlign(UnscaledTextAlignFlags(align));
  dc_.SetTextColor(colour.ToColorRef());
  dc_.SetBkMode(gdi::TRANSPARENT);
  dc_.TextOut(at, UpToZero(text));
  // The relative level -1 undoes only the save made above: mapping, font, alignment and colours
  // return together, and the constructor's save stays for the destructor.
  dc_.RestoreDC(-1);
}

void WindowsCanvas::DrawSymbolUnscaled(SymbolIndex symbol, const Point& at, const FontSpec& primary,
                                       const FontSpec& secondary, const Pen& style,
                                       TextAlign align) {
  dc_.SaveDC();
  SelectForDeviceUnits();
  // Makes the same secondary choice as SymbolFont but has no empty result: the primary is
  // requested even when its face name is empty.
  const bool secondaryWanted =
      !FontUtils::GetSymbolFontName(symbol).empty() && !secondary.faceName.empty();
  dc_.SelectObject(CanvasCaches::Instance().MusicFont(secondaryWanted ? secondary : primary));
  dc_.SetTextAlign(UnscaledTextAlignFlags(align));
  // DrawGlyph puts its colours back before the restore below, so the two nest.
  DrawGlyph(symbol, at, style);
  dc_.RestoreDC(-1);
}

}  // namespace qv::graphics::win
