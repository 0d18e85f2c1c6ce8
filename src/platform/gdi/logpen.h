#pragma once
// What a pen is made of: style, width in logical units (0 is one device pixel) and colour.

#include "platform/gdi/gdiconstants.h"

namespace qv::gdi {

struct LogPen {
  int style = PS_SOLID;
  int width = 0;
  ColorRef colour = 0;
  bool operator==(const LogPen&) const = default;
};

}  // namespace qv::gdi
