#pragma once
// A special bar line across one stave of a system (double bar, repeat start or end, end of
// song): drawn by its kind from the top to the bottom of its rectangle, the same way on a
// device context and on a renderer, always in black. A hidden jump draws nothing.

#include "qvcore/display/displayobject.h"

namespace qv {

class DisplayBarLine : public DisplayObject {
 public:
  using DisplayObject::DisplayObject;

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;

 private:
  void DrawBars(graphics::IRenderer& renderer) const;
};

}  // namespace qv
