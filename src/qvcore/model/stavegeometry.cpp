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
  if (rounded <= kLowest) return std::numeric_limits<int>::min();
  if (rounded >= kHighest) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

Band BandOf(const Stave& stave) {
  return {stave.GetScreenOffset(), stave.GetSpaceAbove(), stave.GetSpaceBelow()};
}

int BandTop(const Band& band) { return band.top; }

int BandHeight(const Band& band, int gap) { return gap * (band.above + band.below + 4); }

int MiddleLine(const Band& band, int gap) { return band.top + gap * (band.above + 2); }

int TopLine(const Band& band, int gap) { return band.top + gap * band.above; }

int BottomLine(const Band& band, int gap) { return band.top + gap * (band.above + 4); }

int Centre(const Band& band, int gap) { return band.top + BandHeight(band, gap) / 2; }

int PitchBelowMiddleLine(int gap, int midC, int pitch) {
  return Round(gap * midC * 0.5) + Round(gap * (kMiddlePitch - pitch) * 0.5);
}

}  // namespace qv::stavegeometry
