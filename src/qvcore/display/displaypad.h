#pragma once
// An edge of a pad's space on screen, the left arrow (Pad) or the right one (PadEnd): the pad
// draws it.

#include "qvcore/display/displayobject.h"

namespace qv {

class DisplayPad final : public DisplayObject {
 public:
  using DisplayObject::DisplayObject;
};

}  // namespace qv
