// The drawing and drag feedback of the music-object base.

#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

void MusicObjectImpl::Draw(gdi::DeviceContext&, geom::Point<int>,
                           const std::shared_ptr<IDisplayable>&, Tick) const {}

void MusicObjectImpl::Draw(graphics::IRenderer&, const geom::Point<int>&, Tick) const {}

void MusicObjectImpl::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                           DisplayObjectType) const {
  IPageWindow* window = GetContext()->GetPageWindow();
  if (window == nullptr) return;
  window->DrawHorizontalGuide(dc, position.pt.y);
  window->DrawVerticalGuide(dc, position.pt.x);
}

}  // namespace qv
