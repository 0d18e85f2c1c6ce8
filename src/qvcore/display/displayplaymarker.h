#pragma once
// A play or record marker (from, to), drawn by the marker itself: its symbol a line gap left of
// and below its position, on the screen only; printed pages and metafiles never show it.

#include "qvcore/display/displayobject.h"

namespace qv {

class PlayMarker;

class DisplayPlayMarker final : public DisplayObject {
 public:
  DisplayPlayMarker(const geom::Point<int>& position, const geom::Rect<int>& rect,
                    const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                    const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const PlayMarker* model_;
};

}  // namespace qv
