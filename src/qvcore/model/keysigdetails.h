#pragma once
// Small value types of keys: a key signature's key and mode, the space a key signature or
// clef needs on a ruler, and a transposition request.

#include <cstdint>

#include "qvcore/foundation/types.h"

namespace qv {

// keySigType is the key index 1..15 (accidental count = index - 8, 8 = C major);
// keySigMode is 0 Major or 1 Minor and never changes the accidentals.
struct KeySigDetails {
  std::int32_t keySigType = 8;
  std::int32_t keySigMode = 0;
  bool operator==(const KeySigDetails&) const = default;
};

// A tick and the number of symbol widths (one line gap each) an object there needs.
struct TickAndSpace {
  Tick tick = 0;
  std::int32_t space = 0;
  bool operator==(const TickAndSpace&) const = default;
};

// A transposition request: semitones = octaves × 12 + semitones (may be negative); the
// second value is passed along untouched; preferSharps names the new key with sharps.
struct DeltaKeySig {
  std::int32_t semitones = 0;
  std::int32_t secondValue = 0;
  bool preferSharps = true;
  bool operator==(const DeltaKeySig&) const = default;
};

}  // namespace qv
