#pragma once
// An ornament, rest or dynamic mark: its glyph placed by the symbol's offsets.

#include "qvcore/display/displayobject.h"

namespace qv {

class Ornament;

class DisplayOrnament final : public DisplayObject {
 public:
  DisplayOrnament(const geom::Point<int>& position, const geom::Rect<int>& rect,
                  const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                  const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const Ornament* model_;  // null when the object is not a Ornament: nothing is drawn
};

}  // namespace qv
