/*
 * Each drawing method appends one Record that names its call and fills just the fields it has
 * arguments for; the rest keep their defaults, so an empty optional means the call takes no such
 * argument. The arguments are copied, so records outlive what the caller passed in. Nothing here
 * empties the list, so it grows until the test clears it.
 */
#include "support/recordingrenderer.h"

#include <algorithm>

namespace qv::test {

// Gives copies, so later drawing does not change a result already taken. After Line, Text, Line,
// asking for Line gives the first and third records; a kind never drawn gives an empty vector.
std::vector<RecordingRenderer::Record> RecordingRenderer::Of(Call call) const {
  std::vector<Record> matching;
  std::ranges::copy_if(records, std::back_inserter(matching),
                       [call](const Record& record) { return record.call == call; });
  return matching;
}

void RecordingRenderer::DrawLine(const Point& from, const Point& to, const graphics::Pen& pen) {
  // The order matters to tests: points[0] is the start and points[1] the end.
  records.push_back({.call = Call::Line, .points = {from, to}, .pen = pen});
}

void RecordingRenderer::DrawPolyline(const std::vector<Point>& points, const graphics::Pen& pen) {
  records.push_back({.call = Call::Polyline, .points = points, .pen = pen});
}

void RecordingRenderer::DrawRectangle(const Rect& rect) {
  // No pen comes with this call, so pen stays empty, unlike in a RectangleWithPen record.
  records.push_back({.call = Call::Rectangle, .rect = rect});
}

void RecordingRenderer::FillPolygon(const std::vector<Point>& points, const graphics::Pen& pen) {
  // The fill is described by a pen here, so colour stays empty; FillRectangle does the reverse.
  records.push_back({.call = Call::FillPolygon, .points = points, .pen = pen});
}

void RecordingRenderer::FillRectangle(const Rect& rect, const graphics::Colour& colour) {
  records.push_back({.call = Call::FillRectangle, .rect = rect, .colour = colour});
}

void RecordingRenderer::DrawRectangleWithPen(const Rect& rect, const graphics::Pen& pen) {
  records.push_back({.call = Call::RectangleWithPen, .rect = rect, .pen = pen});
}

void RecordingRenderer::DrawText(const std::string& text, const Point& at,
                                 const graphics::FontSpec& font, const graphics::Colour& colour,
                                 graphics::TextAlign align) {
  // Designated initialisers must follow the order of Record's fields, which is why text comes
  // last.
  records.push_back({.call = Call::Text,
                     .points = {at},
                     .font = font,
                     .colour = colour,
                     .align = align,
                     .text = text});
}

void RecordingRenderer::DrawSymbol(SymbolIndex symbol, const Point& at,
                                   const graphics::FontSpec& primary,
                                   const graphics::FontSpec& secondary,
                                   const graphics::Pen& style) {
  // The style is kept in pen and the primary font in font; align stays empty.
  records.push_back({.call = Call::Symbol,
                     .points = {at},
                     .pen = style,
                     .font = primary,
                     .secondaryFont = secondary,
                     .symbol = symbol});
}

// Measuring leaves no record, and the answer ignores symbol and fonts: 10 by 10 unless the test
// changed symbolExtent.
geom::Size<int> RecordingRenderer::GetSymbolExtent(SymbolIndex, const graphics::FontSpec&,
                                                   const graphics::FontSpec&) {
  return symbolExtent;
}

void RecordingRenderer::DrawTextUnscaled(const std::string& text, const Point& at,
                                         const graphics::FontSpec& font,
                                         const graphics::Colour& colour,
                                         graphics::TextAlign align) {
  // Fills the same fields as DrawText, so only the call value tells the two apart.
  records.push_back({.call = Call::TextUnscaled,
                     .points = {at},
                     .font = font,
                     .colour = colour,
                     .align = align,
                     .text = text});
}

void RecordingRenderer::DrawSymbolUnscaled(SymbolIndex symbol, const Point& at,
                                           const graphics::FontSpec& primary,
                                           const graphics::FontSpec& secondary,
                                           const graphics::Pen& style, graphics::TextAlign align) {
  // Unlike DrawSymbol, this call has an alignment to record.
  records.push_back({.call = Call::SymbolUnscaled,
                     .points = {at},
                     .pen = style,
                     .font = primary,
                     .secondaryFont = secondary,
                     .align = align,
                     .symbol = symbol});
}

}  // namespace qv::test
