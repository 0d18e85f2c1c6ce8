#pragma once
// The button pictures as toolkit bitmaps, made once per id and scale from the palette
// pictures or, for the bars' ids, the bar pictures. Window thread only.

#include <wx/bitmap.h>

#include <cstdint>

namespace qv::gui {

class ButtonBitmaps {
 public:
  // The picture at the scale (1, or 2 on a HiDPI screen), marked with that scale so it draws
  // 30 by 20 logical pixels; an invalid bitmap for an unknown id.
  [[nodiscard]] static const wxBitmap& Get(std::uint16_t id, int scale);
};

}  // namespace qv::gui
