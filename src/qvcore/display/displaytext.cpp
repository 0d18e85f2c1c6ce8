#include "qvcore/display/displaytext.h"

#include "qvcore/symbols/text.h"

namespace qv {

DisplayText::DisplayText(const geom::Point<int>& position, const geom::Rect<int>& rect,
                         const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                         const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const Text*>(object.get())) {}

void DisplayText::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayText::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayText::Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                       DisplayObjectType kind) {
  if (model_ != nullptr) model_->Drag(dc, flag, position, kind);
}

void DisplayText::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  if (model_ != nullptr) model_->Draw(dc, at, Self(), tick);
}

void DisplayText::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                       const Tick& tick) const {
  if (model_ != nullptr) model_->Draw(renderer, at, tick);
}

}  // namespace qv
