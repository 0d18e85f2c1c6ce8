#pragma once
// A stave's lines, title, short title, clef, brace, bar line or bar number, as its kind names,
// drawn by the stave painter with the settings of the context, the song and the display
// object's system.

#include "qvcore/display/displayobject.h"

namespace qv {

class Stave;

class DisplayStave final : public DisplayObject {
 public:
  DisplayStave(const geom::Point<int>& position, const geom::Rect<int>& rect,
               const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
               const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;
  // Kind Stave: the page window's horizontal guide line at the drag's y; nothing else.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;

 private:
  const Stave* stave_;
};

}  // namespace qv
