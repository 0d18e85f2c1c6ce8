#pragma once
// A time signature on the first stave of a system or on a further stave: the time signature
// draws its digits or common-time sign itself.

#include "qvcore/display/displayobject.h"

namespace qv {

class TimeSig;

class DisplayTimeSig final : public DisplayObject {
 public:
  DisplayTimeSig(const geom::Point<int>& position, const geom::Rect<int>& rect,
                 const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                 const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const TimeSig* model_;  // null when the object is not a TimeSig: nothing is drawn
};

}  // namespace qv
