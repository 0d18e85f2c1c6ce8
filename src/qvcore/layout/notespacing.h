#pragma once
// Tick steps of the horizontal spacing: the length of a note value, of one division of a bar,
// and the tick of the next division mark, under the crotchet length, triplet spacing and the
// division factor of the preferences.

#include "qvcore/foundation/notevalues.h"
#include "qvcore/foundation/types.h"

namespace qv {

class NoteSpacing {
 public:
  NoteSpacing(Tick crotchet, bool useTriplets, double divisionFactor)
      : crotchet_(crotchet), useTriplets_(useTriplets), divisionFactor_(divisionFactor) {}

  // crotchet × length(type) / 64; 0 for an unknown type.
  [[nodiscard]] Tick GetNoteTypeTicks(NoteType type) const;
  // One division of a bar: the crotchet without a division setting, the setting itself when
  // it divides the bar, else the plain length of the note value nearest to it.
  [[nodiscard]] Tick GetDivisionTicks(Tick ticksPerBar, Tick ticksPerDivision) const;
  // The tick of the division mark after `tick`; always later than `tick`.
  [[nodiscard]] Tick GetNextMarkTick(Tick tick, Tick ticksPerBar, Tick divisionTicks) const;
  // The smallest division the division settings offer.
  [[nodiscard]] static Tick SmallestDivisionTicks(Tick crotchet) { return crotchet / 8; }

 private:
  Tick crotchet_;
  bool useTriplets_;
  double divisionFactor_;
};

}  // namespace qv
