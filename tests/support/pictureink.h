#pragma once
// Ink in pictures drawn by the tests: the pixels that are not white in an area, or that differ
// between two pictures of one size, counted with their bounds, so a test can check that a
// drawing inks its own place and nothing else.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/gdi/surface.h"

namespace qv::test {

struct Ink {
  int count = 0;
  geom::Rect<int> box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

  void Add(int x, int y) {
    ++count;
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
           std::max(box.bottom, y)};
  }
};

// The pixels of an image surface as 0x00RRGGBB.
class PixelReader {
 public:
  explicit PixelReader(const gdi::Surface& surface) {
    cairo_surface_t* image = cairo_get_target(surface.Cairo());
    cairo_surface_flush(image);
    data_ = cairo_image_surface_get_data(image);
    stride_ = cairo_image_surface_get_stride(image);
    width_ = cairo_image_surface_get_width(image);
    height_ = cairo_image_surface_get_height(image);
  }
  [[nodiscard]] std::uint32_t operator()(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(data_ + y * stride_ + x * 4) & 0xffffffu;
  }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }

 private:
  const unsigned char* data_ = nullptr;
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The pixels in `area` (clipped to the picture) that are not white.
inline Ink InkIn(const gdi::Surface& surface, geom::Rect<int> area) {
  const PixelReader pixels(surface);
  Ink ink;
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, pixels.Height()); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.right, pixels.Width()); ++x) {
      if (pixels(x, y) != 0xffffffu) ink.Add(x, y);
    }
  }
  return ink;
}

// The pixels where two pictures of one size differ, among those `counted` accepts (all when
// it is empty).
inline Ink Difference(const gdi::Surface& before, const gdi::Surface& after,
                      const std::function<bool(int x, int y)>& counted = {}) {
  const PixelReader first(before);
  const PixelReader second(after);
  Ink ink;
  for (int y = 0; y < std::min(first.Height(), second.Height()); ++y) {
    for (int x = 0; x < std::min(first.Width(), second.Width()); ++x) {
      if (first(x, y) == second(x, y) || (counted && !counted(x, y))) continue;
      ink.Add(x, y);
    }
  }
  return ink;
}

// Whether a pixel lies within `margin` of a box.
inline bool Near(const geom::Rect<int>& box, geom::Point<int> pixel, int margin) {
  return pixel.x >= box.left - margin && pixel.x <= box.right + margin &&
         pixel.y >= box.top - margin && pixel.y <= box.bottom + margin;
}

}  // namespace qv::test
