/*
 * Converts rendered button pictures to wxBitmap and keeps each result for the rest of the run. Get
 * looks up the pair of id and scale; on a miss the picture is rendered, converted and stored,
 * invalid bitmaps for empty pictures included.
 */
#include "gui/palettes/buttonbitmaps.h"

#include <wx/image.h>

#include <map>
#include <utility>

#include "qvcore/palettes/barbuttonpictures.h"
#include "qvcore/palettes/buttonpictures.h"

namespace qv::gui {
namespace {

// Pixels come with colour multiplied by alpha, which wxImage doesn't expect, so the channels are
// divided by alpha; at alpha 0 they become 0.
wxBitmap ToBitmap(const ButtonImage& image, int scale) {
  if (image.Empty()) return wxBitmap();
  wxImage converted(image.width, image.height);
  converted.InitAlpha();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      const auto alpha = static_cast<unsigned char>(pixel >> 24);
      const auto unpremultiply = [alpha](std::uint32_t channel) {
        return static_cast<unsigned char>(alpha == 0 ? 0 : channel * 255 / alpha);
      };
      converted.SetRGB(x, y, unpremultiply((pixel >> 16) & 0xFF),
                       unpremultiply((pixel >> 8) & 0xFF), unpremultiply(pixel & 0xFF));
      converted.SetAlpha(x, y, alpha);
    }
  }
  // The scale factor makes a 60 by 40 picture at scale 2 occupy 30 by 20 logical pixels.
  return wxBitmap(converted, -1, static_cast<double>(scale));
}

// The palette picture of the id, else the bar picture (the two sets of ids are apart).
ButtonImage PictureOf(std::uint16_t id, int scale) {
  if (ButtonPictures::Has(id)) return ButtonPictures::Render(id, scale);
  BarPicture bar = DrawBarPicture(id, scale);
  return {bar.width, bar.height, std::move(bar.pixels)};
}

}  // namespace

const wxBitmap& ButtonBitmaps::Get(std::uint16_t id, int scale) {
  static std::map<std::pair<std::uint16_t, int>, wxBitmap> made;
  const auto key = std::pair(id, scale);
  auto found = made.find(key);
  if (found == made.end()) {
    found = made.emplace(key, ToBitmap(PictureOf(id, scale), scale)).first;
  }
  // The reference stays valid: nothing is erased, and std::map doesn't move its entries on
  // insertion.
  return found->second;
}

}  // namespace qv::gui
