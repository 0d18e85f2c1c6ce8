#pragma once
// A tempo mark: the tempo draws its note and number itself.

#include "qvcore/display/displayobject.h"

namespace qv {

class Tempo;

class DisplayTempo final : public DisplayObject {
 public:
  DisplayTempo(const geom::Point<int>& position, const geom::Rect<int>& rect,
               const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
               const std::shared_ptr<Ruler>& ruler, Tick tick);

  // The whole mark answers the mouse, its note, sign and number, not only its reference
  // point, so a click or double click on what the user sees finds it.
  [[nodiscard]] bool HitTest(const geom::Rect<int>& box) const override;
  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const Tempo* model_;  // null when the object is not a Tempo: nothing is drawn
};

}  // namespace qv
