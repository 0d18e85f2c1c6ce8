// The drawing and drag feedback of the music-object base.

#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/iscoredisplay.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

// The base draws nothing, so a type that overrides neither overload appears in neither output and
// raises no error.
void MusicObjectImpl::Draw(gdi::DeviceContext&, geom::Point<int>,
                           const std::shared_ptr<IDisplayable>&, Tick) const {}

void MusicObjectImpl::Draw(graphics::IRenderer&, const geom::Point<int>&, Tick) const {}

void MusicObjectImpl::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                           DisplayObjectType) const {
  // Only the pointer position reaches the guides; the flag and the display kind are ignored.
  GetContext()->GetScoreDisplay().DrawDragGuides(dc, position.pt);
}

}  // namespace qv
