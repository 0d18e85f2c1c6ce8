#pragma once
// A pen, brush or font held for drawing, with whether it is ours to delete: stock objects are
// held unowned, everything a maker creates is owned.

#include "platform/gdi/gdihandle.h"

namespace qv::graphics::win {

struct GdiObject {
  gdi::GdiHandle handle;
  bool owned = false;
};

}  // namespace qv::graphics::win
