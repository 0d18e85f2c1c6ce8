#pragma once
// The pictures of the tool bar, status line and player bar buttons, drawn as vector art with
// Cairo at any scale (1 for 30 by 20 pixels, 2 for HiDPI screens). An id without a picture
// gives an empty image, and the button shows only its background.

#include <cstdint>
#include <span>
#include <vector>

namespace qv {

inline constexpr int kBarPictureWidth = 30;
inline constexpr int kBarPictureHeight = 20;

struct BarPicture {
  int width = 0;
  int height = 0;
  // Cairo's ARGB32: premultiplied alpha, one native-endian word a pixel, rows without padding.
  std::vector<std::uint32_t> pixels;
  [[nodiscard]] bool IsEmpty() const { return pixels.empty(); }
};

[[nodiscard]] BarPicture DrawBarPicture(std::uint16_t bitmapId, int scale = 1);
// Every id that has a picture.
[[nodiscard]] std::span<const std::uint16_t> BarPictureIds();

}  // namespace qv
