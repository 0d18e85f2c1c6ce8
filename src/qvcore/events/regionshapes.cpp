/*
 * Turns one piece of a region into lines, glyphs and text on whichever renderer is passed in. Each
 * function takes one gap off both sides of the piece's rectangle, gets its pen from the region,
 * and derives its other distances mostly from the gap. The piece's start and end flags decide
 * which signs, numbers and closing strokes belong on it, so a region split over two systems does
 * not repeat its sign.
 */
#include "qvcore/events/regionshapes.h"

#include <string>

#include "drawing/primitivegeometry.h"
#include "drawing/rendererprimitives.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/pen.h"

namespace qv::regionshapes {
namespace {

constexpr SymbolIndex kPedalSign = 149;      // "orn16"
constexpr SymbolIndex kOctaveSign = 150;     // "orn17"
constexpr SymbolIndex kOctaveSign8va = 151;  // "orn18"
constexpr SymbolIndex kFirstEnding = 211;    // "region1"; 212 to 214 follow
constexpr int kLastNumberedEnding = 4;
constexpr int kRestPenWidth = 20;
constexpr int kRestStrokeHalfWidth = 3;

using Point = geom::Point<int>;

// Where a line starts: after the sign on a first piece, one gap in on the others.
int LineStart(const RegionPiece& piece) {
  // With left 100 and a gap of 8, the line starts at 132 behind a sign and at 108 without one.
  return piece.isStart ? piece.left + 4 * piece.gap : piece.left + piece.gap;
}

// Exactly one stave of the song prints, and it is the region's.
bool IsSinglePrintedStave(const RegionImpl& region) {
  const auto song = region.GetSongLink().lock();
  const auto own = region.GetStave();
  // A missing stave is ruled out here, so an empty lookup result below cannot match an empty own
  // stave.
  if (!song || !own) return false;
  return bl::StaveListUtils::SingleShownStave(song->GetStaves(),
                                              graphics::OutputDeviceType::Printer) == own;
}

}  // namespace

// The start and end flags are not consulted, so each part of a split region is a full wedge. For a
// piece from 100 to 200 with gap 8, an opening hairpin has its point at 108 and its wide end at
// 192, half the opening above and below y.
void DrawHairpin(graphics::IRenderer& renderer, const RegionImpl& region, const RegionPiece& piece,
                 Hairpin shape, int gapSetting) {
  const graphics::Pen pen = region.LinePen(renderer.GetOutputDeviceType());
  const int half = graphics::ThicknessToWidth(gapSetting) / 2;
  const int g = piece.gap;
  const int closed = shape == Hairpin::Opening ? piece.left + g : piece.right - g;
  const int open = shape == Hairpin::Opening ? piece.right - g : piece.left + g;
  renderer.DrawLine({open, piece.y - half}, {closed, piece.y}, pen);
  renderer.DrawLine({closed, piece.y}, {open, piece.y + half}, pen);
}

void DrawOctaveLine(graphics::IRenderer& renderer, const RegionImpl& region,
                    const RegionPiece& piece, Side side) {
  const int g = piece.gap;
  if (piece.isStart) {
    const bool use8va = region.GetContext()->GetDisplaySettings().octaveRegionUse8va != 0;
    region.DrawSymbolAt(renderer, use8va ? kOctaveSign8va : kOctaveSign,
                        {piece.left + g, piece.y + g});
  }
  const int x0 = LineStart(piece);
  const int xe = piece.right - g;
  // A piece too narrow for a line keeps its sign: with left 100, right 140 and gap 8, both ends
  // fall on 132 and nothing more is drawn.
  if (x0 >= xe) return;
  const graphics::Pen pen = region.LinePen(renderer.GetOutputDeviceType());
  const int yl = side == Side::Above ? piece.y - g : piece.y + g;
  // The hook turns from the line back across the piece's y. For y 50 and gap 8, a line above lies
  // at 42 with its hook down to 54, and one below lies at 58 with its hook up to 46.
  const int hook = side == Side::Above ? 3 * g / 2 : -(3 * g / 2);
  graphics::DrawOctaveLine(renderer, {x0, yl}, xe - x0, static_cast<int>(pen.width), pen.colour,
                           2 * g);
  renderer.DrawLine({xe, yl}, {xe, yl + hook}, pen);
}

void DrawPedalLine(graphics::IRenderer& renderer, const RegionImpl& region,
                   const RegionPiece& piece, Side side) {
  const int g = piece.gap;
  const int yl = side == Side::Below ? piece.y + g : piece.y - g;
  const int hook = side == Side::Below ? -(3 * g / 2) : 3 * g / 2;
  if (piece.isStart) {
    // The sign sits on the line's own height below the stave, but is lowered to the hook's far end
    // above it: for y 50 and gap 8 the line is at 42 and the sign at 54.
    region.DrawSymbolAt(renderer, kPedalSign,
                        {piece.left + g, side == Side::Below ? yl : yl + 3 * g / 2});
  }
  const int x0 = LineStart(piece);
  const int xe = piece.right - g;
  if (x0 >= xe) return;
  const graphics::Pen pen = region.LinePen(renderer.GetOutputDeviceType());
  renderer.DrawLine({x0, yl}, {xe, yl}, pen);
  renderer.DrawLine({xe, yl}, {xe, yl + hook}, pen);
}

void DrawBracket(graphics::IRenderer& renderer, const RegionImpl& region, const RegionPiece& piece,
                 int number, Drops drops) {
  const int g = piece.gap;
  const int x0 = piece.left + g;
  const int xe = piece.right - g;
  const int foot = piece.y + g;
  const int top = foot - 2 * g;
  // The ending glyphs are consecutive, so number 3 picks 211 + 2 = 213. A number outside 1 to 4
  // has no glyph, and the bracket is drawn without one.
  if (piece.isStart && number >= 1 && number <= kLastNumberedEnding) {
    region.DrawSymbolAt(renderer, static_cast<SymbolIndex>(kFirstEnding + number - 1),
                        {x0 + g / 2, foot});
  }
  if (x0 >= xe) return;
  const graphics::Pen pen = region.LinePen(renderer.GetOutputDeviceType());
  // A vertical stroke needs both the caller's wish and the matching end of the region, so a split
  // bracket stays open where it breaks.
  if (piece.isStart && drops.left) renderer.DrawLine({x0, foot}, {x0, top}, pen);
  renderer.DrawLine({x0, top}, {xe, top}, pen);
  if (piece.isEnd && drops.right) renderer.DrawLine({xe, top}, {xe, foot}, pen);
}

void DrawMultiBarRest(graphics::IRenderer& renderer, const RegionImpl& region,
                      const RegionPiece& piece, int number) {
  const auto device = renderer.GetOutputDeviceType();
  // On paper the rest appears only when its stave is the single one printed; on other devices this
  // test does not apply.
  if (device == graphics::OutputDeviceType::Printer && !IsSinglePrintedStave(region)) return;
  graphics::Pen pen = region.LinePen(device);
  // The kind table names no thickness for this rest, so LinePen returns width 0 and the fixed
  // width replaces it.
  pen.width = static_cast<float>(kRestPenWidth);
  const int g = piece.gap;
  const int m = piece.left + g;
  const int o = piece.right - g;
  const int y = piece.y;
  if (piece.isStart) {
    const graphics::FontSpec font{"Times New Roman", static_cast<float>(-2 * g), true, true, false};
    // The number is centred between the two ends of the bar, with its baseline a third of a gap
    // above it, and appears on the first piece only.
    renderer.DrawText(std::to_string(number), {m + (o - m) / 2, y - g / 3}, font, pen.colour,
                      graphics::TextAlign::BaselineCentre);
  }
  if (m >= o) return;
  renderer.DrawLine({m, y}, {o, y}, pen);
  const auto stroke = [&](int x) {
    renderer.DrawRectangleWithPen(
        {x - kRestStrokeHalfWidth, y - g / 2, x + kRestStrokeHalfWidth, y + g / 2}, pen);
  };
  // The end strokes follow the region's real ends, so a part that continues on another system has
  // none at the break.
  if (piece.isStart) stroke(m);
  if (piece.isEnd) stroke(o);
}

}  // namespace qv::regionshapes
