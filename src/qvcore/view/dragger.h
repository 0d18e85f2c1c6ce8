#pragma once
// Draws a music object where a drag would put it: at the snapped mouse x and at the y of the
// pitch (or stave position) under the mouse; objects of positioning type 4 stay one line gap
// below the system's top. Ornaments, rests and dynamics are previewed so. Window thread only.

#include <memory>
#include <optional>

#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/geometry.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class IQVContext;
class ISong;
class MusicObjectImpl;

class Dragger {
 public:
  // The point drawn at; nothing is drawn (and nothing answered) for an invalid position, a
  // song gone or a tick on no system.
  static std::optional<geom::Point<int>> DragWithPitch(gdi::DeviceContext& dc, IQVContext& context,
                                                       const std::weak_ptr<ISong>& song,
                                                       const CursorPos& position,
                                                       int positioningType,
                                                       const MusicObjectImpl& object);
};

}  // namespace qv
