/*
 * Helpers shared by the symbol classes for fonts and pens, measuring, tick and pitch positions,
 * drag feedback and display objects. Positions come from the context's page measure as Expected
 * values, and failures pass through unchanged until SingleDisplayObject turns them into a warning
 * and an empty list. Vertical placement starts from a stave's middle line and subtracts PitchRise,
 * as y grows downwards. The one lasting state here is the per-thread measuring context.
 */
#include "qvcore/symbols/symboldrawing.h"

#include <string>

#include "common/debug.h"
#include "common/log.h"
#include "drawing/windowscanvas.h"
#include "drawing/xorfeedback.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/model/track.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/ipagewindow.h"
#include "qvcore/records/iqvcontext.h"

namespace qv::symboldrawing {

MusicFontPair MusicFonts(const IQVContext& context, int lineGap) {
  const float size = static_cast<float>(lineGap) * kMusicFontScale;
  const ControlFlags& flags = context.GetControlFlags();
  return {{flags.musicFontName, size}, {flags.musicFontName2, size}};
}

// The sign flips because LogFont heights here are positive while FontSpec takes the size negated.
// Weights under FW_BOLD, semi-bold among them, count as not bold.
graphics::FontSpec TextFontSpec(const LogFont& font) {
  return {std::string(font.FaceName()), -static_cast<float>(font.height),
          font.weight >= gdi::FW_BOLD, font.italic != 0, false};
}

// An object without a track, such as a palette prototype, is drawn in opaque black.
graphics::Pen SymbolPen(const std::shared_ptr<Track>& track, graphics::OutputDeviceType device) {
  return graphics::Pen(
      track ? graphics::Colour(track->GetColour(device)) : graphics::Colour(kOpaqueBlack), 1.0F);
}

namespace {

// One image context per thread for measuring, made on first use.
gdi::DeviceContext* MeasuringContext() {
  constexpr int kDpi = 96;
  // The surface is declared before the context built on it, so at thread end the context is
  // destroyed first. Being thread-local, the pair needs no lock, but the returned pointer must not
  // be handed to another thread.
  thread_local std::unique_ptr<gdi::Surface> surface;
  thread_local std::unique_ptr<gdi::DeviceContext> dc;
  if (!dc) {
    // One pixel is enough, since the context serves for measuring and not for painting. On failure
    // dc stays null, so the next call tries again.
    auto made = gdi::Surface::MakeImage({1, 1}, kDpi);
    if (!made) {
      QV_LOG_ERROR("{}", made.error());
      return nullptr;
    }
    surface = std::move(*made);
    dc = std::make_unique<gdi::DeviceContext>(*surface);
  }
  return dc.get();
}

}  // namespace

// Gives a zero size when no measuring context can be made.
geom::Size<int> MeasureSymbol(SymbolIndex symbol, const MusicFontPair& fonts) {
  gdi::DeviceContext* dc = MeasuringContext();
  if (!dc) return {};
  graphics::win::WindowsCanvas canvas(*dc);
  return canvas.GetSymbolExtent(symbol, fonts.primary, fonts.secondary);
}

void DrawSymbols(graphics::IRenderer& renderer, const PlacedSymbols& symbols,
                 const MusicFontPair& fonts, const graphics::Pen& pen) {
  for (const auto& placed : symbols) {
    renderer.DrawSymbol(placed.symbol, placed.at, fonts.primary, fonts.secondary, pen);
  }
}

// Takes no fonts or pen: the page window does the drawing, so without one the symbols are logged
// and skipped.
void DrawSymbols(gdi::DeviceContext& dc, IQVContext& context, const PlacedSymbols& symbols) {
  IPageWindow* window = context.GetPageWindow();
  if (!window) {
    QV_LOG_ERROR("no page window to draw {} symbols on", symbols.size());
    return;
  }
  for (const auto& placed : symbols) window->DrawSymbol(dc, placed.symbol, placed.at);
}

// Drawing is by XOR, so a second call with the same rectangle and colour restores the pixels.
// Erase with exactly the values used to draw.
void DrawDragOutline(gdi::DeviceContext& dc, const IQVContext& context, geom::Rect<int> rect) {
  graphics::win::DrawXorRect(dc, rect, context.GetHighlightColour());
}

bool CancelsKeySignatures(IQVContext& context) {
  return context.GetDisplaySettings().cancelKeySignatures != 0;
}

int MidiEventsFilter(IQVContext& context) { return context.GetDisplaySettings().midiEvents; }

Expected<int> XOfTick(IQVContext& context, Tick tick, RuleMarkType type) {
  return context.GetPageMeasure().GetXOfTick(tick, type, Snap::On);
}

// Passes true as CalcPosition's last argument where YOfDisplayPitch passes false, so do not
// replace one call with the other.
Expected<int> MiddleLineY(IQVContext& context, graphics::OutputDeviceType device, Tick tick,
                          const std::shared_ptr<const Stave>& stave) {
  constexpr int kNoPitch = -1;
  auto position = context.GetPageMeasure().CalcPosition(device, tick, kNoPitch, stave,
                                                        RuleMarkType::AnyLast, true);
  if (!position) return std::unexpected(position.error());
  return position->y;
}

int MiddleLineInRuler(const IRulerMeasure& ruler, const Stave& stave, int lineGap) {
  return ruler.GetTop() + stavegeometry::MiddleLine(stave, lineGap);
}

// Positive above the middle line, negative below it. With the middle at 35 and a line gap of 10,
// pitch 39 gives 10 x 0.5 x 4 = 20 and pitch 33 gives -10.
int PitchRise(int pitch, int lineGap) {
  return stavegeometry::Round(lineGap * 0.5 * (pitch - stavegeometry::kMiddlePitch));
}

Expected<int> YOfDisplayPitch(IQVContext& context, graphics::OutputDeviceType device, Tick tick,
                              const std::shared_ptr<Stave>& stave, int pitch) {
  constexpr int kNoPitch = -1;
  auto middle = context.GetPageMeasure().CalcPosition(device, tick, kNoPitch, stave,
                                                      RuleMarkType::AnyLast, false);
  if (!middle) return std::unexpected(middle.error());
  // Screen y grows downwards, so a higher pitch is subtracted: a middle line at 200 and a rise of
  // 20 give 180.
  return middle->y - PitchRise(pitch, context.GetLineGap());
}

// The stave is held weakly and may be gone, hence the lock before use. The x follows the pointer
// freely, while the y comes from the location's pitch and so moves in half line gaps.
std::optional<geom::Point<int>> DragPoint(IQVContext& context, const CursorPos& position) {
  const auto& location = position.location;
  const auto stave = location.stave.lock();
  if (!location.isValid || !location.ruler || !stave) return std::nullopt;
  const int gap = context.GetLineGap();
  return geom::Point<int>{
      position.pt.x,
      MiddleLineInRuler(context.GetPageMeasure().MeasureOf(*location.ruler), *stave, gap) -
          PitchRise(location.pitch, gap)};
}

void RebuildPage(IQVContext& context) {
  // The flag is set before the window is invalidated, so that the repaint finds it. With no window
  // the flag is set all the same.
  context.GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* window = context.GetPageWindow()) window->Invalidate(false);
}

// Status 0 means playing here, so the value must not be read as a truth value.
bool IsPlaying(const IQVContext& context) { return context.GetPlayerStatus() == 0; }

geom::Rect<int> Offset(geom::Rect<int> rect, geom::Point<int> by) {
  return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

// Checks both coordinates before reporting, so one warning can name the two of them. The errors'
// own texts are not included, and the warning names CreateDisplayObjects whoever the caller is.
bool PositionIsValid(const Expected<int>& x, const Expected<int>& y) {
  if (x && y) return true;
  std::string text;
  if (!x) text += "x is not valid ";
  if (!y) text += "y is not valid";
  debug::Warn(__FILE__, __LINE__, "CreateDisplayObjects", text);
  return false;
}

// Extents arrive relative to the position and leave in page coordinates: left -15, top -10, right
// 35, bottom 30 at (100, 200) become 85, 190, 135, 230. The position must be checked first, since
// reading an Expected that holds an error is undefined.
DisplayObjects SingleDisplayObject(const Expected<int>& x, const Expected<int>& y,
                                   geom::Rect<int> extents, std::shared_ptr<MusicObjectImpl> model,
                                   DisplayObjectType kind, std::shared_ptr<Ruler> ruler) {
  if (!PositionIsValid(x, y)) return {};
  const geom::Point<int> position{*x, *y};
  return {MakeDisplayObject(position, Offset(extents, position), std::move(model), kind,
                            std::move(ruler), -1)};
}

}  // namespace qv::symboldrawing
