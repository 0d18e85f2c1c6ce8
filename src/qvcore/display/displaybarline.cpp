/*
 * Draws a special bar line by passing both output kinds to one DrawBars: a device context is first
 * wrapped in a canvas, while a renderer is used directly.
 */
#include "qvcore/display/displaybarline.h"

#include "drawing/windowscanvas.h"
#include "qvcore/events/jumpimpl.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

void DisplayBarLine::DrawObject(gdi::DeviceContext& dc) {
  // DrawBars dereferences the object to reach its context, so a missing object must return here.
  if (!GetObject() || !HasNoOrVisibleObject()) return;
  graphics::win::WindowsCanvas canvas(dc, Self());
  DrawBars(canvas);
}

void DisplayBarLine::DrawObject(graphics::IRenderer& renderer) {
  if (!GetObject() || !HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { DrawBars(renderer); });
}

void DisplayBarLine::DrawBars(graphics::IRenderer& renderer) const {
  const IQVContext& context = *GetObject()->GetContext();
  const ControlFlags& flags = context.GetControlFlags();
  JumpImpl::DrawBars(renderer, *this, context.GetLineGap(), flags.verticalLineFix);
}

}  // namespace qv
