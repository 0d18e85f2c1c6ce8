/*
 * Measures, crops, compares and saves images whose pixels lie row by row with no padding between
 * rows. Compare and DifferenceImage use the same per-channel test, so with one tolerance the
 * pixels counted by the first are those painted red by the second. Writing a PNG copies the rows
 * into a temporary cairo surface, which may pad its rows.
 */
#include "support/session/screenimage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qv::test {

namespace {

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The tolerance is inclusive and applies to each channel alone: with 3, channels of 10 and 13
// still match. The top byte is ignored.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  }
  return true;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

}  // namespace

// Pure blue, 0x0000FF, is not dark at level 128, because its brightest channel is 255.
std::size_t Image::DarkPixels(int level) const {
  return static_cast<std::size_t>(
      std::count_if(pixels.begin(), pixels.end(), [level](std::uint32_t p) {
        return std::max({Channel(p, 0), Channel(p, 8), Channel(p, 16)}) <= level;
      }));
}

bool Image::WritePng(const std::filesystem::path& path) const {
  if (width <= 0 || height <= 0) return false;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  // Cairo needs a flush before its memory is written directly and a dirty mark afterwards.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                &pixels[static_cast<std::size_t>(y) * width],
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  cairo_surface_mark_dirty(surface.get());
  return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

ImageDifference Compare(const Image& a, const Image& b, int channelTolerance) {
  ImageDifference difference;
  difference.total = std::max(a.pixels.size(), b.pixels.size());
  // Counting every pixel of the larger image as differing makes Fraction 1.
  if (a.width != b.width || a.height != b.height) {
    difference.differing = difference.total;
    return difference;
  }
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (!Near(a.pixels[i], b.pixels[i], channelTolerance)) ++difference.differing;
  }
  return difference;
}

Image Cropped(const Image& image, const ScreenRect& rect) {
  const int left = std::clamp(rect.x, 0, image.width);
  const int top = std::clamp(rect.y, 0, image.height);
  // Clamping from left keeps the width from going negative. For x -10 and width 30 in an image 100
  // wide, left is 0 and right 20.
  const int right = std::clamp(rect.x + rect.width, left, image.width);
  const int bottom = std::clamp(rect.y + rect.height, top, image.height);
  Image part;
  part.width = right - left;
  part.height = bottom - top;
  part.pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) part.pixels.push_back(image.At(x, y));
  }
  return part;
}

Image DifferenceImage(const Image& a, const Image& b, int channelTolerance) {
  Image shown = a;
  if (a.width != b.width || a.height != b.height) return shown;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (!Near(a.pixels[i], b.pixels[i], channelTolerance)) {
      shown.pixels[i] = 0xFF0000;
    } else {
      const std::uint32_t p = a.pixels[i];
      // Lifts a channel into 192 to 255 (0 gives 192, 255 gives 192 + 63), so it never spills into
      // its neighbour.
      const auto fade = [p](int shift) {
        return static_cast<std::uint32_t>(192 + Channel(p, shift) / 4) << shift;
      };
      shown.pixels[i] = fade(16) | fade(8) | fade(0);
    }
  }
  return shown;
}

}  // namespace qv::test
