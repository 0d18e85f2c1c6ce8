#pragma once
// The small enumerations of a note (stem direction, head shape, articulation) with their
// property-list names, and the index conversions the note dialogs and score file use.

#include <cstdint>
#include <string>
#include <string_view>

#include "qvcore/foundation/objectcodes.h"

namespace qv {

enum class Orientation : std::uint8_t { Down = 0, Up = 1 };
enum class HeadType : std::uint8_t { Invalid = 0, Normal = 1, Drum = 2 };
enum class Articulation : std::uint8_t {
  Invalid = 0,
  None = 1,
  Staccato = 2,
  Staccatissimo = 3,
  Martelato = 4,
  Marcato = 5,
  Tenuto = 6,
};

// The names of the property list; a value outside the enumeration gives an empty text.
[[nodiscard]] std::string OrientationName(Orientation orientation);
[[nodiscard]] std::string HeadTypeName(HeadType headType);
[[nodiscard]] std::string ArticulationName(Articulation accent);

// The index of an articulation name (exact match); unknown names give Invalid (0).
[[nodiscard]] Articulation ArticulationFromName(std::string_view name);

// The accidental of the dialogs' and score file's index: 0 None (as the key says), 1 Sharp,
// 2 Flat, 3 Natural, 4 DoubleSharp, 5 DoubleFlat; any other index gives code 0.
[[nodiscard]] AccidentalCode AccidentalFromIndex(std::int32_t index);

}  // namespace qv
