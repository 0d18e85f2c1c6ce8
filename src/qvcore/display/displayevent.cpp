/*
 * Draws the label and symbol that mark an event. Both surfaces share one drawing: the GDI Draw
 * wraps its device context in a canvas and hands it to the renderer Draw, so a change there shows
 * on both. The text comes from the virtual GetLabel, which lets a subclass change the label and
 * keep the layout.
 */
#include "qvcore/display/displayevent.h"

#include <cmath>

#include "common/log.h"
#include "drawing/windowscanvas.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

constexpr float kTenth = 0.1F;

graphics::FontSpec LabelFont() {
  graphics::FontSpec font;
  font.faceName = "Small Fonts";
  font.size = static_cast<float>(DisplayEvent::kLabelHeight);
  return font;
}

}  // namespace

DisplayEvent::DisplayEvent(const geom::Point<int>& position, const geom::Rect<int>& rect,
                           const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                           const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      event_(dynamic_cast<const EventImpl*>(object.get())) {}

// std::to_string writes the byte as a number, so 64 gives "64" and not the character "@".
std::string DisplayEvent::GetLabel() const {
  if (event_ == nullptr || event_->GetData().empty()) return {};
  return std::to_string(event_->GetData().front());
}

void DisplayEvent::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] { Draw(dc, GetPosition(), kNoTick); });
}

void DisplayEvent::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayEvent::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  graphics::win::WindowsCanvas canvas(dc, Self());
  Draw(canvas, at, tick);
}

void DisplayEvent::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                        const Tick&) const {
  // The event is tested before its song, and the song before the context, because each step reads
  // through the one before.
  if (event_ == nullptr) return;
  if (!LockSongOrLog(event_->GetSongLink())) return;
  IQVContext& context = *event_->GetContext();
  auto fonts = symboldrawing::MusicFonts(context, context.GetLineGap());
  // Replaces the size MusicFonts chose with a tenth of gap times scale, rounded to a whole number:
  // a product of 32 gives 3.2 and so 3. Both fonts must get the same size, as either may supply
  // the symbol.
  const float size = std::round(static_cast<float>(context.GetLineGap()) *
                                symboldrawing::kMusicFontScale * kTenth);
  fonts.primary.size = size;
  fonts.secondary.size = size;
  const auto pen = symboldrawing::SymbolPen(event_->GetTrack(), renderer.GetOutputDeviceType());
  // The point is converted first and the offsets added afterwards, which keeps them in device
  // units at any zoom. A device point of (100, 200) puts the label's baseline at y 190 and the
  // symbol's at 207.
  const auto device = renderer.LPtoDP(at);
  renderer.DrawTextUnscaled(GetLabel(), {device.x, device.y - kLabelRise}, LabelFont(), pen.colour,
                            graphics::TextAlign::BaselineCentre);
  renderer.DrawSymbolUnscaled(static_cast<SymbolIndex>(event_->GetMarkerSymbol()),
                              {device.x, device.y + kSymbolDrop}, fonts.primary, fonts.secondary,
                              pen, graphics::TextAlign::BaselineCentre);
}

void DisplayEvent::Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                        DisplayObjectType kind) {
  // Without an event there are no extents to outline, so the base class handles the drag.
  if (event_ == nullptr) {
    DisplayObject::Drag(dc, flag, position, kind);
    return;
  }
  if (!position.location.isValid) return;
  symboldrawing::DrawDragOutline(dc, *event_->GetContext(),
                                 symboldrawing::Offset(event_->GetExtents(), position.pt));
}

}  // namespace qv
