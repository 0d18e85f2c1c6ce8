#pragma once
// A slur, one of its ends, or its continuation on the next system: the slur draws itself
// through the renderer; there is no device-context drawing of slurs.

#include "qvcore/display/displayobject.h"

namespace qv {

class Slur;

class DisplaySlur final : public DisplayObject {
 public:
  DisplaySlur(const geom::Point<int>& position, const geom::Rect<int>& rect,
              const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
              const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  // The device-context drawing is the base's, which draws nothing.
  using DisplayObject::Draw;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const Slur* model_;  // null when the object is not a Slur: nothing is drawn
};

}  // namespace qv
