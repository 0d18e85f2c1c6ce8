/*
 * Draws an ornament on either surface by handing a position to the model that the constructor's
 * cast found. Both DrawObject overloads test visibility first and then call the matching Draw with
 * the display object's own position. Neither Draw uses its tick, so kNoTick is only a filler.
 */
#include "qvcore/display/displayornament.h"

#include "qvcore/symbols/ornament.h"

namespace qv {

DisplayOrnament::DisplayOrnament(const geom::Point<int>& position, const geom::Rect<int>& rect,
                                 const std::shared_ptr<MusicObjectImpl>& object,
                                 DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                                 Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const Ornament*>(object.get())) {}

void DisplayOrnament::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayOrnament::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayOrnament::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  // Only this overload wraps the drawing in WithTrackColour; the renderer one calls the model
  // directly.
  if (model_ != nullptr) WithTrackColour(dc, [&] { model_->DrawSymbols(dc, at); });
}

void DisplayOrnament::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                           const Tick&) const {
  if (model_ != nullptr) model_->DrawSymbols(renderer, at);
}

}  // namespace qv
