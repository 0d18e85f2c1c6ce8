#pragma once
// A key signature, or the key in force repeated at the start of a system: the key signature
// draws its accidentals (and cancelling naturals) itself.

#include "qvcore/display/displayobject.h"

namespace qv {

class KeySig;

class DisplayKeySig final : public DisplayObject {
 public:
  DisplayKeySig(const geom::Point<int>& position, const geom::Rect<int>& rect,
                const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const KeySig* model_;  // null when the object is not a KeySig: nothing is drawn
};

}  // namespace qv
