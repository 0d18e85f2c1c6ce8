#pragma once
// What a brush is made of: solid or null, and its colour.

#include "platform/gdi/gdiconstants.h"

namespace qv::gdi {

struct LogBrush {
  int style = BS_SOLID;
  ColorRef colour = 0;
  bool operator==(const LogBrush&) const = default;
};

}  // namespace qv::gdi
