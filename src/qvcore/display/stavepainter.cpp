/*
 * Turns one display object of a stave into lines, rectangles, symbols and text on a renderer. Draw
 * finds the object's kind in a table of member functions, and the chosen one takes its place from
 * the object's position or rectangle and its sizes from the environment. Bar numbers, square
 * brackets and the bar lines of staves with hidden lines also call the environment's callbacks,
 * which must be set before those are drawn.
 */
#include "qvcore/display/stavepainter.h"

#include <fmt/format.h>

#include <array>

#include "common/log.h"
#include "qvcore/model/stave.h"

namespace qv {

namespace {

using graphics::Colour;
using graphics::Pen;

constexpr Colour kBlack{0xff000000};
constexpr SymbolIndex kCurlyBrace = 180;
constexpr SymbolIndex kBracketTopHook = 182;
constexpr SymbolIndex kBracketBottomHook = 183;
// Music font size per unit of line gap: a gap of 50 gives 50 * 5.29 = 264.5.
constexpr double kMusicFontPerLineGap = 5.29;

// Thicknesses are configured in tenths of a millimetre; a page unit is 1/50 mm.
int PenWidth(double tenthsOfMillimetre) { return static_cast<int>(tenthsOfMillimetre * 50 / 10); }

using DrawOperation = void (StavePainter::*)(graphics::IRenderer&, const IDisplayable&) const;

struct DrawRow {
  DisplayObjectType kind;
  DrawOperation draw;
};

// A further stave kind needs a row here, since Draw passes over a kind without one and reports
// nothing.
constexpr std::array<DrawRow, 6> kDrawTable{{
    {DisplayObjectType::Stave, &StavePainter::DrawStave},
    {DisplayObjectType::StaveTitle, &StavePainter::DrawTitle},
    {DisplayObjectType::StaveShortTitle, &StavePainter::DrawShortTitle},
    {DisplayObjectType::StaveBrace, &StavePainter::DrawBrace},
    {DisplayObjectType::StaveBar, &StavePainter::DrawBarLine},
    {DisplayObjectType::BarNumber, &StavePainter::DrawBarNumber},
}};

}  // namespace

// The environment is owned, but the stave is kept by reference and must outlive the painter.
StavePainter::StavePainter(const Stave& stave, Environment environment)
    : stave(stave), environment(std::move(environment)) {}

void StavePainter::Draw(graphics::IRenderer& renderer, const IDisplayable& display) const {
  for (const DrawRow& row : kDrawTable) {
    if (row.kind == display.GetDisplayType()) (this->*row.draw)(renderer, display);
  }
}

void StavePainter::DrawStave(graphics::IRenderer& renderer, const IDisplayable& display) const {
  const geom::Point<int> position = display.GetPosition();
  const geom::Rect<int> rect = display.GetRect();
  const int g = environment.lineGap;
  QV_DLOG_DEBUG("drawing stave {} id {} x1 {} x2 {} y {}", stave.GetName(), stave.GetId(),
                rect.left, rect.right, position.y);
  const Pen pen(kBlack, static_cast<float>(PenWidth(environment.staveLineThickness)));
  // The position marks the middle line: with y at 1000 and a gap of 50 the lines fall at 900, 950,
  // 1000, 1050 and 1100.
  for (const int offset : {0, -g, g, -2 * g, 2 * g}) {
    const int y = position.y + offset;
    renderer.DrawLine({rect.left, y}, {rect.right, y}, pen);
  }
}

// A stave with hidden lines still shows a bar line at the first or last tick of its system when
// the matching setting is on.
bool StavePainter::ShowsBarLine(const IDisplayable& display) const {
  if (!stave.AreLinesHidden()) return true;
  const auto [start, end] = environment.rulerTicks(display.GetRuler().get());
  return (environment.showLeftBarLine && display.GetTick() == start) ||
         (environment.showRightBarLine && display.GetTick() == end);
}

void StavePainter::DrawBarLine(graphics::IRenderer& renderer, const IDisplayable& display) const {
  if (!ShowsBarLine(display)) return;
  const geom::Point<int> position = display.GetPosition();
  const geom::Rect<int> rect = display.GetRect();
  const int width = PenWidth(environment.barLineThickness);
  // Half the width goes to each side in whole units: a thickness of 2.0 gives width 10, from x - 5
  // to x + 5. A width of 1 halves to 0 and leaves the rectangle empty, so only the thin line of
  // verticalLineFix remains.
  renderer.FillRectangle({position.x - width / 2, rect.top, position.x + width / 2, rect.bottom},
                         kBlack);
  if (environment.verticalLineFix) {
    renderer.DrawLine({position.x, rect.top}, {position.x, rect.bottom}, Pen(kBlack, 1.0F));
  }
}

void StavePainter::DrawBarNumber(graphics::IRenderer& renderer, const IDisplayable& display) const {
  // A start number of 1 shows bar index 0 as 1. With a start of -1, indexes 0 and 1 come to -1 and
  // 0 and get no number.
  const int number = environment.startBarNumber + environment.barForTick(display.GetTick());
  if (number <= 0) return;
  renderer.DrawText(fmt::format("{}", number), display.GetPosition(), environment.textFont, kBlack,
                    graphics::TextAlign::BaselineCentre);
}

graphics::FontSpec StavePainter::MusicFont(std::string faceName, float size) const {
  graphics::FontSpec font;
  font.faceName = std::move(faceName);
  font.size = size;
  return font;
}

void StavePainter::DrawBrace(graphics::IRenderer& renderer, const IDisplayable& display) const {
  // Any brace type other than kCurly is drawn as a square bracket.
  if (stave.GetBraceType() == bracetype::kCurly) {
    DrawCurlyBrace(renderer, display);
  } else {
    DrawSquareBracket(renderer, display);
  }
}

void StavePainter::DrawSquareBracket(graphics::IRenderer& renderer,
                                     const IDisplayable& display) const {
  const geom::Point<int> position = display.GetPosition();
  const geom::Rect<int> rect = display.GetRect();
  const int g = environment.lineGap;
  const auto size = static_cast<float>(g * kMusicFontPerLineGap);
  const auto primary = MusicFont(environment.musicFontName, size);
  const auto secondary = MusicFont(environment.musicFontName2, size);
  const Pen pen(kBlack, 1.0F);

  // Each joined stave draws its own piece of the bracket, so hooks belong only at the ends of the
  // run. A next stave that is joined to this one carries the bracket on, and the bottom hook is
  // left out.
  const auto next = environment.nextStaveInRuler(stave);
  if (!next || !next->IsBraceToLast()) {
    renderer.DrawSymbol(kBracketBottomHook, {position.x + g, rect.bottom}, primary, secondary, pen);
  }
  // The top hook is left out only when the previous stave is itself joined to one above it. If
  // staves 2 and 3 of three are joined upwards, stave 2 draws the top hook and stave 3 the bottom
  // one. A join flag on the system's first stave has nothing above it and does not count.
  const auto previous = environment.previousStaveInRuler(stave);
  if (!previous || !previous->IsBraceToLast() || !environment.previousStaveInRuler(*previous)) {
    renderer.DrawSymbol(kBracketTopHook, {position.x + g, rect.top + 4 * g}, primary, secondary,
                        pen);
  }
  // The bar's width multiplies before it divides, because 28 / 50 alone is 0 in integers; a gap of
  // 50 makes it 28 wide.
  const int left = rect.right - 2 * g;
  renderer.FillRectangle({left, rect.top + 2 * g, left + g * 28 / 50, rect.bottom - 2 * g}, kBlack);
}

void StavePainter::DrawCurlyBrace(graphics::IRenderer& renderer,
                                  const IDisplayable& display) const {
  const geom::Rect<int> rect = display.GetRect();
  const int g = environment.lineGap;
  // The gap is a divisor in the next step, so zero must not get there.
  if (g <= 0) return;
  // Scales the symbol to the rectangle's height: with a gap of 50 and a height of 1000, span is
  // (1000 - 200) / 400 = 2 and the font size 2 * 50 * 5.29 = 529.
  const double span = static_cast<double>(rect.bottom - rect.top - 4 * g) / (8.0 * g);
  const auto size = static_cast<float>(span * g * kMusicFontPerLineGap);
  renderer.DrawSymbol(kCurlyBrace, display.GetPosition(),
                      MusicFont(environment.musicFontName, size),
                      MusicFont(environment.musicFontName2, size), Pen(kBlack, 1.0F));
}

void StavePainter::DrawTitleText(graphics::IRenderer& renderer, const IDisplayable& display,
                                 const std::string& text) const {
  const std::string& name = stave.GetName();
  // The test is on the stave's name, not the text passed in, so a name starting with # hides the
  // short title as well as the full one.
  if (name.empty() || name.front() == '#') return;
  const geom::Rect<int> rect = display.GetRect();
  renderer.DrawText(text, {rect.left, rect.top}, environment.textFont, kBlack,
                    graphics::TextAlign::TopLeft);
}

void StavePainter::DrawTitle(graphics::IRenderer& renderer, const IDisplayable& display) const {
  DrawTitleText(renderer, display, stave.GetName());
}

void StavePainter::DrawShortTitle(graphics::IRenderer& renderer,
                                  const IDisplayable& display) const {
  const std::string& name = stave.GetName();
  // Without a limit the whole name is used. A negative limit counts as 0, since the cast would
  // make it a huge length, and substr stops at the end of a shorter name. A limit of 3 turns
  // Violin into Vio.
  const std::size_t length =
      environment.shortTitleLength
          ? static_cast<std::size_t>(std::max(0, *environment.shortTitleLength))
          : name.size();
  DrawTitleText(renderer, display, name.substr(0, length));
}

}  // namespace qv
