/*
 * Forwards slur drawing to the slur model, on the renderer path only. Both DrawObject overloads
 * apply the same visibility test before calling Draw.
 */
#include "qvcore/display/displayslur.h"

#include "qvcore/notes/slur.h"

namespace qv {

DisplaySlur::DisplaySlur(const geom::Point<int>& position, const geom::Rect<int>& rect,
                         const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                         const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const Slur*>(object.get())) {}

void DisplaySlur::DrawObject(gdi::DeviceContext& dc) {
  // This resolves to the base's Draw, so the call leaves no mark on the device context; a slur
  // appears only through the renderer overload.
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplaySlur::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplaySlur::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                       const Tick& tick) const {
  if (model_ != nullptr) model_->Draw(renderer, at, tick);
}

}  // namespace qv
