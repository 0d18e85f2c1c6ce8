#pragma once
// A play or record marker (from, to), drawn by the marker itself: its symbol a line gap left of
// and below its position, on the screen only; printed pages and metafiles never show it.

#include "qvcore/display/displaybymodel.h"
#include "qvcore/symbols/playmarker.h"

namespace qv {

class DisplayPlayMarker final : public DisplayByModel<PlayMarker> {
 public:
  using DisplayByModel<PlayMarker>::DisplayByModel;
};

}  // namespace qv
