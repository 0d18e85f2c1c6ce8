#pragma once
// A repeat-start bar on the first stave of a system or on a further stave: the jump draws
// its bars and dots itself.

#include "qvcore/display/displayobject.h"

namespace qv {

class DisplayRepeatStart final : public DisplayObject {
 public:
  DisplayRepeatStart(const geom::Point<int>& position, const geom::Rect<int>& rect,
                     const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                     const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;
};

}  // namespace qv
