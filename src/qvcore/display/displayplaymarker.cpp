/*
 * Puts a play marker on a device context or a renderer by forwarding to the marker model. The
 * DrawObject overloads check visibility and supply the stored position with kNoTick, while a
 * direct call to Draw skips that check and passes on its own position and tick.
 */
#include "qvcore/display/displayplaymarker.h"

#include "qvcore/symbols/playmarker.h"

namespace qv {

DisplayPlayMarker::DisplayPlayMarker(const geom::Point<int>& position, const geom::Rect<int>& rect,
                                     const std::shared_ptr<MusicObjectImpl>& object,
                                     DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                                     Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const PlayMarker*>(object.get())) {}

void DisplayPlayMarker::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayPlayMarker::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayPlayMarker::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  // The marker gets a null display object here, not Self(), so it has only the position and tick
  // to work from.
  if (model_ != nullptr) model_->Draw(dc, at, nullptr, tick);
}

void DisplayPlayMarker::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                             const Tick& tick) const {
  if (model_ != nullptr) model_->Draw(renderer, at, tick);
}

}  // namespace qv
