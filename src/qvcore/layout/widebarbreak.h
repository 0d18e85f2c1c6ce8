#pragma once
// Where a system ends inside a bar too wide for a whole line: the walk offers each tick of the
// bar where a note or syllable stands, with the x of its mark, and when the bar runs past the
// margin the system ends at one of them that fits, the rest of the bar starting the next
// system, preferably where no beam or tuplet crosses, else where a cut beam keeps two notes or
// more on either side (the beam is then split at the break, see BeamSystems). Window thread
// only.

#include <optional>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class ISong;

class WideBarBreak {
 public:
  struct Place {
    Tick tick = 0;
    int x = 0;
  };

  // Ticks come in order.
  void Offer(Tick tick, int x) { places_.push_back({tick, x}); }

  // Of the places offered at or left of rightLimit, the latest in the right half of the line
  // from leftX that no beam or tuplet crosses; without one, the latest that leaves no beam
  // with a single note on either side; else the latest that fits; empty when none fits. The notes
  // looked at lie on the staves shown on the device, from `from` up to `to`.
  [[nodiscard]] std::optional<Place> Choose(const ISong& song, graphics::OutputDeviceType device,
                                            Tick from, Tick to, int leftX, int rightLimit) const;

 private:
  // For each place offered: whether a beam or tuplet crosses its tick, and whether a break
  // there leaves a single note of a beam on one side.
  struct Crossings {
    std::vector<bool> crossed;
    std::vector<bool> strands;
  };
  [[nodiscard]] Crossings Crossed(const ISong& song, graphics::OutputDeviceType device, Tick from,
                                  Tick to) const;
  // Marks the places whose tick lies in (low, high].
  void Cross(std::vector<bool>& crossed, Tick low, Tick high) const;

  std::vector<Place> places_;
};

}  // namespace qv
