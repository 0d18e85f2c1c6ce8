#pragma once
// The display object the display-object factory makes for a model object: its kind, anchor,
// rectangle, the system holding it and an index (-1 none), with the model object it shows.

#include <memory>

#include "qvcore/display/idisplayable.h"

namespace qv {

class MusicObjectImpl;

class DisplayObject final : public IDisplayable {
 public:
  DisplayObject(geom::Point<int> position, geom::Rect<int> rect,
                std::shared_ptr<MusicObjectImpl> model, DisplayObjectType kind,
                std::shared_ptr<Ruler> ruler, int index);

  [[nodiscard]] DisplayObjectType GetDisplayType() const override { return kind_; }
  [[nodiscard]] int GetIndex() const override { return index_; }
  [[nodiscard]] geom::Point<int> GetPosition() const override { return position_; }
  [[nodiscard]] geom::Rect<int> GetRect() const override { return rect_; }
  [[nodiscard]] const Ruler* GetRuler() const override { return ruler_.get(); }
  [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetModel() const { return model_; }

 private:
  geom::Point<int> position_;
  geom::Rect<int> rect_;
  std::shared_ptr<MusicObjectImpl> model_;
  DisplayObjectType kind_;
  std::shared_ptr<Ruler> ruler_;
  int index_;
};

[[nodiscard]] std::shared_ptr<IDisplayable> MakeDisplayObject(
    geom::Point<int> position, geom::Rect<int> rect, std::shared_ptr<MusicObjectImpl> model,
    DisplayObjectType kind, std::shared_ptr<Ruler> ruler, int index);

}  // namespace qv
