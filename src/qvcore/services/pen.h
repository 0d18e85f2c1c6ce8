#pragma once
// The drawing-style record of the renderer: line colour and width, dash style and, for
// polygons and symbols, a fill. A pen of a colour and width has every other field at its
// default. Caches compare pens by colour, width, dash style, fill flag and fill colour only.

#include <cstdint>
#include <vector>

#include "qvcore/services/colour.h"
#include "qvcore/services/dashstyle.h"

namespace qv::graphics {

struct Pen {
  Colour colour;
  float width = 1.0F;  // logical units; 0 is the one-device-pixel line
  std::int32_t reservedA = 0;
  std::int32_t reservedB = 0;
  float reservedC = 1.0F;
  float miterLimit = 10.0F;
  DashStyle dashStyle = DashStyle::Solid;
  std::vector<float> dashes;
  float reservedD = 0.0F;
  bool filled = false;  // polygons: fill the inside; symbols: opaque background
  Colour fillColour;

  Pen() = default;
  Pen(Colour lineColour, float lineWidth) : colour(lineColour), width(lineWidth) {}

  bool operator==(const Pen& other) const {
    return colour == other.colour && width == other.width && dashStyle == other.dashStyle &&
           filled == other.filled && fillColour == other.fillColour;
  }
};

}  // namespace qv::graphics
