#pragma once
// Pixels taken from the screen or drawn by the engine, compared with a tolerance and written
// to PNG files so that a failed comparison can be looked at.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qv::test {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row

  [[nodiscard]] std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // Pixels whose brightest channel is at most `level` (ink rather than paper).
  [[nodiscard]] std::size_t DarkPixels(int level = 128) const;
  // Writes a PNG; false when it cannot be written.
  bool WritePng(const std::filesystem::path& path) const;
};

struct ImageDifference {
  std::size_t differing = 0;  // pixels with a channel apart by more than the tolerance
  std::size_t total = 0;
  [[nodiscard]] double Fraction() const {
    return total == 0 ? 1.0 : static_cast<double>(differing) / static_cast<double>(total);
  }
};

// Compares two images of one size pixel by pixel; images of different sizes differ wholly.
[[nodiscard]] ImageDifference Compare(const Image& a, const Image& b, int channelTolerance);

// The part of the image inside the rectangle (clipped to the image).
[[nodiscard]] Image Cropped(const Image& image, const ScreenRect& rect);

// An image in which the differing pixels of a and b are red over a faded copy of a.
[[nodiscard]] Image DifferenceImage(const Image& a, const Image& b, int channelTolerance);

}  // namespace qv::test
