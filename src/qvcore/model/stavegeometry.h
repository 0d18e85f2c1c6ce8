#pragma once
// Where a stave lies inside a system, measured from the system's top, in page units. A stave's
// band is gap × (spaceAbove + spaceBelow + 4) high and starts at its screen offset; its middle
// line lies gap × (spaceAbove + 2) below the band's top. Pitches are diatonic steps, 35 being
// middle C (or the middle line for stave positions); a larger pitch lies higher (smaller y).

#include "qvcore/foundation/types.h"

namespace qv {

class Stave;

namespace stavegeometry {

inline constexpr int kMiddlePitch = 35;

// Half away from zero, as every rounding of the page geometry.
[[nodiscard]] int Round(double value);

[[nodiscard]] int BandTop(const Stave& stave);
[[nodiscard]] int BandHeight(const Stave& stave, int gap);
// The middle line (y0 offset).
[[nodiscard]] int MiddleLine(const Stave& stave, int gap);
// The top and the bottom of the five lines.
[[nodiscard]] int TopLine(const Stave& stave, int gap);
[[nodiscard]] int BottomLine(const Stave& stave, int gap);
// Band top plus half the band height (integer division).
[[nodiscard]] int Centre(const Stave& stave, int gap);
// The distance of a pitch below the middle line, for a clef whose middle C lies midC steps
// below the middle line: round(gap × midC × 0.5) + round(gap × (35 − pitch) × 0.5).
[[nodiscard]] int PitchBelowMiddleLine(int gap, int midC, int pitch);

}  // namespace stavegeometry
}  // namespace qv
