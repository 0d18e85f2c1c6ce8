#pragma once
// The room the staves of one system take above and below their lines: what the heads of their
// notes in the system reach beyond the outer lines, and the words under a stave with the ink
// around them, never less than the stave's own space. A far note thus spaces its own system,
// not every system of the song. A system taller than the room a page leaves gives up extra room
// in proportion, down to the staves' own spaces, so that it still fits one page.

#include <memory>
#include <span>
#include <vector>

#include "qvcore/layout/ruler.h"
#include "qvcore/layout/stavereaches.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class ISong;

class SystemRoom {
 public:
  // The staves of the ruler shown on the device, stacked from the ruler's top, with the room the
  // reaches of its ticks [start, end) need; their total height is at most `most` unless their
  // own spaces take more.
  [[nodiscard]] static std::vector<PlacedStave> Bands(const StaveReaches& reaches,
                                                      graphics::OutputDeviceType device, int gap,
                                                      const Ruler& ruler, int most);
  // The height of one system of all the song's staves shown on the device that gives every
  // stave the room of its farthest notes and words in the whole song: no system is taller.
  [[nodiscard]] static int TallestSystem(const ISong& song, graphics::OutputDeviceType device,
                                         int gap);

 private:
  [[nodiscard]] static std::vector<PlacedStave> BandsOf(
      const StaveReaches& reaches, graphics::OutputDeviceType device, int gap,
      std::span<const std::shared_ptr<Stave>> staves, int most);
};

}  // namespace qv
