#pragma once
// A free text on the page: the text draws itself. Its drag outline follows the pointer over
// the whole page, also where no stave is under it.

#include "qvcore/display/displayobject.h"

namespace qv {

class Text;

class DisplayText final : public DisplayObject {
 public:
  DisplayText(const geom::Point<int>& position, const geom::Rect<int>& rect,
              const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
              const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

 private:
  const Text* model_;  // null when the object is not a Text: nothing is drawn
};

}  // namespace qv
