/*
 * Turns note types and bar divisions into tick lengths scaled by the crotchet, and steps from one
 * mark's tick to the next.
 */
#include "qvcore/layout/notespacing.h"

#include <algorithm>
#include <cmath>

namespace qv {

Tick NoteSpacing::GetNoteTypeTicks(NoteType type) const {
  return crotchet_ * GetNoteTypeLength(type) / 64;
}

Tick NoteSpacing::GetDivisionTicks(Tick ticksPerBar, Tick ticksPerDivision) const {
  if (ticksPerDivision <= 0) return crotchet_;
  // A division that doesn't fill the bar evenly is replaced by the plain length of the nearest
  // note type, its dots dropped.
  if (ticksPerBar % ticksPerDivision == 0) return ticksPerDivision;
  const DottedNoteType nearest =
      FindNoteTypeForDuration(GetDottedDurationTable(), crotchet_, ticksPerDivision);
  return GetNoteTypeTicks(nearest.noteType);
}

Tick NoteSpacing::GetNextMarkTick(Tick tick, Tick ticksPerBar, Tick divisionTicks) const {
  const Tick remainder = divisionTicks > 0 ? ticksPerBar % divisionTicks : 0;
  // An uneven bar steps by its leftover: 1680 ticks in divisions of 960 give 720.
  const Tick length = remainder != 0 ? remainder : std::min(ticksPerBar, divisionTicks);
  Tick step = std::max(static_cast<Tick>(std::lround(length * divisionFactor_)),
                       SmallestDivisionTicks(crotchet_));
  if (useTriplets_) step = (2 * step) / 3;
  // A tiny crotchet or triplet thirds can round the step away; the walk must still advance.
  return tick + std::max<Tick>(step, 1);
}

}  // namespace qv
