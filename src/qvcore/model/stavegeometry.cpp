/*
 * Turns a stave's spacing and stored screen offset into vertical positions within its system, in
 * whole line gaps; only pitch distances, which can fall on half gaps, pass through Round.
 */
#include "qvcore/model/stavegeometry.h"

#include <cmath>
#include <limits>

#include "qvcore/model/stave.h"

namespace qv::stavegeometry {

int Round(double value) {
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // Clamped before the cast, which is undefined for a double outside int's range.
  if (rounded <= kLowest) return std::numeric_limits<int>::min();
  if (rounded >= kHighest) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

int BandTop(const Stave& stave) { return stave.GetScreenOffset(); }

int BandHeight(const Stave& stave, int gap) {
  return gap * (stave.GetSpaceAbove() + stave.GetSpaceBelow() + 4);
}

int MiddleLine(const Stave& stave, int gap) {
  return BandTop(stave) + gap * (stave.GetSpaceAbove() + 2);
}

int TopLine(const Stave& stave, int gap) { return BandTop(stave) + gap * stave.GetSpaceAbove(); }

int BottomLine(const Stave& stave, int gap) {
  return BandTop(stave) + gap * (stave.GetSpaceAbove() + 4);
}

int Centre(const Stave& stave, int gap) { return BandTop(stave) + BandHeight(stave, gap) / 2; }

// The two terms are rounded apart, so half gaps can add up: with gap 5, midC 1 and pitch 34 each
// term is 2.5, rounds to 3, and the result is 6, not 5.
int PitchBelowMiddleLine(int gap, int midC, int pitch) {
  return Round(gap * midC * 0.5) + Round(gap * (kMiddlePitch - pitch) * 0.5);
}

}  // namespace qv::stavegeometry
