/*
 * Draws a clef's glyph through GDI or a renderer, and the box shown while it is dragged. Both
 * drawing paths look up the symbol for the clef's type, take their line gap from DrawingLineGap
 * and build the music fonts for that gap. The music object is cast once, in the constructor, and a
 * failed cast leaves a null clef that each path tests before use.
 */
#include "qvcore/display/displayclef.h"

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/pagedrawing.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

DisplayClef::DisplayClef(const geom::Point<int>& position, const geom::Rect<int>& rect,
                         const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                         const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      clef_(dynamic_cast<const Clef*>(object.get())) {}

const Clef* DisplayClef::ClefOrLog() const {
  if (clef_ == nullptr) QV_LOG_ERROR("could not cast object to clef");
  return clef_;
}

// Multiplies before dividing, since integer division of the percentage alone would give 0 for
// anything under 100: 75 percent of a gap of 9 is 675 / 100 = 6. Without a clef the gap is 0.
int DisplayClef::DrawingLineGap() const {
  const int gap = clef_ == nullptr ? 0 : clef_->GetContext()->GetLineGap();
  if (clef_ == nullptr || GetDisplayType() != DisplayObjectType::Clef) return gap;
  return clef_->GetScalePercent() * gap / 100;
}

void DisplayClef::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] { Draw(dc, GetPosition(), kNoTick); });
}

void DisplayClef::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { DrawClef(renderer, GetPosition()); });
}

// Repeats the visibility test because callers can reach it without DrawObject; it sets no colour
// itself, which DrawObject does through WithTrackColour.
void DisplayClef::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  if (!HasVisibleObject() || ClefOrLog() == nullptr) return;
  const SymbolIndex symbol = Clef::SymbolOfType(clef_->GetClefType());
  if (symbol == 0) return;
  const int gap = DrawingLineGap();
  const ControlFlags& flags = clef_->GetContext()->GetControlFlags();
  // Declared before the wrapper that selects from it, so the fonts outlive the wrapper on leaving
  // the function.
  MusicFonts fonts;
  graphics::win::BuildMusicFonts(fonts, flags.musicFontName, flags.musicFontName2, gap, 100);
  graphics::win::BaseDeviceContext wrapped(&dc);
  wrapped.SelectFont(fonts.Primary());
  graphics::win::DrawSymbol(dc, symbol, {at.x, at.y + 2 * gap}, fonts);
}

void DisplayClef::DrawClef(graphics::IRenderer& renderer, const geom::Point<int>& at) const {
  if (ClefOrLog() == nullptr) return;
  const SymbolIndex symbol = Clef::SymbolOfType(clef_->GetClefType());
  if (symbol == 0) return;
  const int gap = DrawingLineGap();
  // The drop of two gaps uses the scaled gap, so it shrinks with the glyph: 16 units at a gap of
  // 8, but 12 at 75 percent.
  symboldrawing::DrawSymbols(
      renderer, {{symbol, {at.x, at.y + 2 * gap}}},
      symboldrawing::MusicFonts(*clef_->GetContext(), gap),
      symboldrawing::SymbolPen(clef_->GetTrack(), renderer.GetOutputDeviceType()));
}

void DisplayClef::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position, DisplayObjectType) {
  if (clef_ == nullptr || !position.location.isValid) return;
  symboldrawing::DrawDragOutline(dc, *clef_->GetContext(),
                                 symboldrawing::Offset(clef_->GetExtents(), position.pt));
}

void DisplayClef::FastDrag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                           DisplayObjectType kind) {
  Drag(dc, flag, position, kind);
}

}  // namespace qv
