#include "qvcore/display/displayobject.h"

#include <utility>

namespace qv {

DisplayObject::DisplayObject(geom::Point<int> position, geom::Rect<int> rect,
                             std::shared_ptr<MusicObjectImpl> model, DisplayObjectType kind,
                             std::shared_ptr<Ruler> ruler, int index)
    : position_(position),
      rect_(rect),
      model_(std::move(model)),
      kind_(kind),
      ruler_(std::move(ruler)),
      index_(index) {}

std::shared_ptr<IDisplayable> MakeDisplayObject(geom::Point<int> position, geom::Rect<int> rect,
                                                std::shared_ptr<MusicObjectImpl> model,
                                                DisplayObjectType kind,
                                                std::shared_ptr<Ruler> ruler, int index) {
  return std::make_shared<DisplayObject>(position, rect, std::move(model), kind,
                                         std::move(ruler), index);
}

}  // namespace qv
