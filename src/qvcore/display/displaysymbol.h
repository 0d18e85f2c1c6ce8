#pragma once
// A free symbol, drawn by the symbol itself.

#include "qvcore/display/displayobject.h"

namespace qv {

class Symbol;

class DisplaySymbol final : public DisplayObject {
 public:
  DisplaySymbol(const geom::Point<int>& position, const geom::Rect<int>& rect,
                const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const Symbol* model_;  // null when the object is not a Symbol: nothing is drawn
};

}  // namespace qv
