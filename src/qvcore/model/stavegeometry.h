#pragma once
// Where a stave lies inside a system, measured from the system's top, in page units. A stave's
// band is gap × (above + below + 4) high; its middle line lies gap × (above + 2) below the
// band's top. A system gives each of its staves a band (Ruler::BandOf). Pitches are diatonic steps,
// 35 being middle C (or the middle line for stave positions); a larger pitch lies higher (smaller
// y).

#include "qvcore/foundation/types.h"

namespace qv {

class Stave;

namespace stavegeometry {

inline constexpr int kMiddlePitch = 35;

// Half away from zero, as every rounding of the page geometry.
[[nodiscard]] int Round(double value);

// A stave's place on one system: the top of its band, in page units from the system's top,
// and the room above and below its lines, in line gaps.
struct Band {
  int top = 0;
  int above = 0;
  int below = 0;
  bool operator==(const Band&) const = default;
};

// The band a stave keeps by itself: its screen offset and its own spaces.
[[nodiscard]] Band BandOf(const Stave& stave);

[[nodiscard]] int BandTop(const Band& band);
[[nodiscard]] int BandHeight(const Band& band, int gap);
// The middle line (y0 offset).
[[nodiscard]] int MiddleLine(const Band& band, int gap);
// The top and the bottom of the five lines.
[[nodiscard]] int TopLine(const Band& band, int gap);
[[nodiscard]] int BottomLine(const Band& band, int gap);
// Band top plus half the band height (integer division).
[[nodiscard]] int Centre(const Band& band, int gap);
// The distance of a pitch below the middle line, for a clef whose middle C lies midC steps
// below the middle line: round(gap × midC × 0.5) + round(gap × (35 − pitch) × 0.5).
[[nodiscard]] int PitchBelowMiddleLine(int gap, int midC, int pitch);

}  // namespace stavegeometry
}  // namespace qv
