#include "qvcore/display/displaytempo.h"

#include "qvcore/symbols/tempo.h"

namespace qv {

DisplayTempo::DisplayTempo(const geom::Point<int>& position, const geom::Rect<int>& rect,
                           const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                           const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const Tempo*>(object.get())) {}

void DisplayTempo::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayTempo::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayTempo::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  if (model_ != nullptr) model_->DrawSymbols(dc, at);
}

void DisplayTempo::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                        const Tick&) const {
  if (model_ != nullptr) model_->DrawSymbols(renderer, at);
}

}  // namespace qv
