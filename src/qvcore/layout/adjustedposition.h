#pragma once
// A mouse position snapped for the editing tools: where it stands on the score and the page
// point it snapped to.

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/foundation/geometry.h"

namespace qv {

struct AdjustedPosition {
  CursorLocation location;  // invalid when the point lies on no stave of the page
  geom::Point<int> point;   // the snapped point; the point as given when the location is invalid
};

}  // namespace qv
