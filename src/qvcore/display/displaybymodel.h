#pragma once
// A display object its music object draws: both surfaces hand the drawing to the model, when
// there is no music object or it is visible; nothing when the model is not of the class.

#include <memory>

#include "qvcore/display/displayobject.h"

namespace qv {

template <typename Model>
class DisplayByModel : public DisplayObject {
 public:
  DisplayByModel(const geom::Point<int>& position, const geom::Rect<int>& rect,
                 const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                 const std::shared_ptr<Ruler>& ruler, Tick tick)
      : DisplayObject(position, rect, object, kind, ruler, tick),
        model_(dynamic_cast<const Model*>(object.get())) {}

  void DrawObject(gdi::DeviceContext& dc) override {
    if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
  }
  void DrawObject(graphics::IRenderer& renderer) override {
    if (!HasNoOrVisibleObject()) return;
    AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
  }
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override {
    if (model_ != nullptr) model_->Draw(dc, at, Self(), tick);
  }
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override {
    if (model_ != nullptr) model_->Draw(renderer, at, tick);
  }

 protected:
  [[nodiscard]] const Model* GetModel() const { return model_; }

 private:
  const Model* model_;
};

}  // namespace qv
