#pragma once
// The line style of a renderer pen. Values outside the list reach the pen maker unchanged.

#include <cstdint>

namespace qv::graphics {

enum class DashStyle : std::int32_t {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Null = 5,  // no line
};

}  // namespace qv::graphics
