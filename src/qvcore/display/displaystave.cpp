#include "qvcore/display/displaystave.h"

#include "qvcore/model/stave.h"

namespace qv {

DisplayStave::DisplayStave(const geom::Point<int>& position, const geom::Rect<int>& rect,
                           const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                           const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      stave_(dynamic_cast<const Stave*>(object.get())) {}

void DisplayStave::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayStave::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayStave::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  if (stave_ != nullptr) stave_->Draw(dc, at, Self(), tick);
}

void DisplayStave::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                        const Tick& tick) const {
  if (stave_ != nullptr) stave_->Draw(renderer, at, tick);
}

}  // namespace qv
