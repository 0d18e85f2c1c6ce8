#pragma once
// The room the lyric lines of one system need: while the ruler constructor walks the system,
// it widens the step to a tick until no syllable of a line (one stave, one height) reaches
// into the syllable before it, a line gap kept between them. Syllables between two marks stand
// where the layout interpolates them, so the widened step moves them apart too.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "qvcore/display/outputdevicetype.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class ISong;
class Ruler;

class LyricRoom {
 public:
  // The syllables of the song's note list on the ruler's staves shown on the device, from the
  // start tick on.
  LyricRoom(const ISong& song, std::shared_ptr<const Ruler> ruler,
            graphics::OutputDeviceType device, int gap, Tick start);

  // The x of the first mark at `tick` (at least x) that keeps the syllables after `lastTick`,
  // whose last mark stands at lastX, clear of those before them.
  [[nodiscard]] int Widen(Tick lastTick, int lastX, Tick tick, int x);
  // The marks at the tick of the last Widen are placed: firstX is where the first of them
  // stands, anchorX where the syllables at the tick stand.
  void Place(int firstX, int anchorX);

 private:
  struct Syllable {
    Tick tick;
    std::pair<std::int32_t, int> line;  // stave number and height
    int left;                           // the text's edges about its anchor
    int right;
  };

  void Gather(Tick through);
  [[nodiscard]] double Share(Tick tick) const;

  std::shared_ptr<const Ruler> ruler_;
  graphics::OutputDeviceType device_;
  int gap_;
  OrderedObjectList::const_iterator next_;
  OrderedObjectList::const_iterator end_;
  std::vector<Syllable> pending_;
  std::map<std::pair<std::int32_t, int>, int> rightOfLine_;
  Tick lastTick_ = 0;
  int lastX_ = 0;
  Tick tick_ = 0;
};

}  // namespace qv
