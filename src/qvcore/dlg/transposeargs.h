#pragma once
// What the Transpose dialog hands to the song's Transpose.

#include <cstdint>

namespace qv {

// Chromatic moves by semitones; any other value by scale steps.
enum class TransposeType : std::int32_t {
  Chromatic = 0,
  ScaleSteps = 1,
};

struct DeltaKeySig {
  std::int32_t amount = 0;  // semitones when chromatic, else scale steps
  bool useSharps = true;    // key names with sharps rather than flats
};

}  // namespace qv
