#pragma once
// The two functions that make every display object, choosing the display class from the kind
// alone; kinds without a class of their own get the plain display object, whose drawing is
// entirely the music object's.

#include <memory>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/services/displayobjecttype.h"

namespace qv {

class IDisplayable;
class MusicObjectImpl;
class Ruler;

[[nodiscard]] std::shared_ptr<IDisplayable> MakeDisplayObject(
    const geom::Point<int>& position, const geom::Rect<int>& rect,
    const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
    const std::shared_ptr<Ruler>& ruler, Tick tick);

// The display object a tool drags while it places a new object: at (0, 0), with an empty
// rectangle, no system and tick -1.
[[nodiscard]] std::shared_ptr<IDisplayable> MakeDragDisplayObject(
    const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind);

}  // namespace qv
