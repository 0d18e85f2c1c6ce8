#pragma once
// The program's button pictures: one registry maps a bitmap id to its picture, drawn with
// Cairo at any scale. Musical buttons show the glyph they place, taken from our music fonts
// (through the symbol map), centred and scaled into the 30 by 20 box; the others are simple
// vector art. Pressed and second-pressed pictures sit on the highlight colour. The fonts
// must have been added (the context's private fonts). Window thread only.
//
//   const ButtonImage image = ButtonPictures::Render(2267, 2);  // treble clef, HiDPI

#include <cstdint>
#include <vector>

namespace qv {

// Premultiplied ARGB32 pixels, row by row (Cairo's image format); empty for an unknown id.
struct ButtonImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  [[nodiscard]] bool Empty() const { return pixels.empty(); }
};

class ButtonPictures {
 public:
  // Size of every palette picture in pixels at scale 1.
  static constexpr int kWidth = 30;
  static constexpr int kHeight = 20;

  [[nodiscard]] static bool Has(std::uint16_t id);
  // The picture at scale 1 or more (2 for a HiDPI screen); empty for an unknown id.
  [[nodiscard]] static ButtonImage Render(std::uint16_t id, int scale);
  // Every id of the registry, ascending.
  [[nodiscard]] static std::vector<std::uint16_t> Ids();
};

}  // namespace qv
