#pragma once
// The system clipboard as the clipboard and picture commands use it: opened for the shortest
// span, emptied, filled with the score's bytes and the page's picture, read back. The window
// layer implements it over the toolkit; tests use one in memory. Window thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "qvcore/foundation/geometry.h"

namespace qv {

// The current page as a picture: an SVG document and the same page as a PNG image.
struct PagePicture {
  std::vector<std::uint8_t> svg;
  std::vector<std::uint8_t> png;
  geom::Size<int> millimetres;
};

// A score file's bytes as the clipboard holds them: shared, so that a paste reads them where they
// lie, however many megabytes they are.
using ScoreBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class IClipboard {
 public:
  virtual ~IClipboard() = default;

  // False when the clipboard cannot be had; nothing else may be called then.
  [[nodiscard]] virtual bool Open() = 0;
  // Hands over what was put since Open; false when the clipboard refused it.
  virtual bool Close() = 0;
  // Drops what the clipboard holds.
  virtual void Empty() = 0;
  // The bytes of a score file in the program's own format ("application/x-qvw").
  virtual bool PutScore(std::vector<std::uint8_t> bytes) = 0;
  virtual bool PutPicture(PagePicture picture) = 0;
  // The score bytes the clipboard holds; null when it holds none.
  [[nodiscard]] virtual ScoreBytes GetScore() = 0;
};

}  // namespace qv
