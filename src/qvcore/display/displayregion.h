#pragma once
// The display of one region piece (whole, first part, last part or end handle): both
// surfaces draw the model's shape of the piece; nothing when the model is not of the class.

#include <memory>

#include "qvcore/display/displayobject.h"
#include "qvcore/events/regionimpl.h"

namespace qv {

template <typename Region>
class DisplayRegion : public DisplayObject {
 public:
  DisplayRegion(const geom::Point<int>& position, const geom::Rect<int>& rect,
                const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                const std::shared_ptr<Ruler>& ruler, Tick tick)
      : DisplayObject(position, rect, object, kind, ruler, tick),
        model_(dynamic_cast<const Region*>(object.get())) {}

  void DrawObject(gdi::DeviceContext& dc) override {
    if (HasVisibleObject()) Draw(dc, GetPosition(), kNoTick);
  }
  void DrawObject(graphics::IRenderer& renderer) override {
    if (!HasVisibleObject()) return;
    AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
  }
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override {
    if (model_ != nullptr) model_->Draw(dc, at, Self(), tick);
  }
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>&, const Tick&) const override {
    if (model_ != nullptr) model_->DrawPiece(renderer, *this);
  }

 private:
  const Region* model_;
};

}  // namespace qv
