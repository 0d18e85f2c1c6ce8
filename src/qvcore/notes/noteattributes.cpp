/*
 * Turns the small enumerations of a note into texts and back through fixed tables, in which the
 * position of an entry is the number it stands for. An entry moved or inserted therefore changes
 * both directions of a lookup.
 */
#include "qvcore/notes/noteattributes.h"

#include <array>

namespace qv {
namespace {

constexpr std::array<std::string_view, 2> kOrientationNames{"Down", "Up"};
constexpr std::array<std::string_view, 3> kHeadTypeNames{"Invalid", "Normal", "Drum"};
constexpr std::array<std::string_view, 7> kArticulationNames{
    "Invalid", "None", "Staccato", "Staccatissimo", "Martelato", "Marcato", "Tenuto"};
constexpr std::array<AccidentalCode, 6> kAccidentalsByIndex{
    accidental::kFromKey, accidental::kSharp,       accidental::kFlat,
    accidental::kNatural, accidental::kDoubleSharp, accidental::kDoubleFlat};

template <typename Enum, std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, Enum value) {
  // Widened to a signed 64-bit number first, so that one range check serves an enum of any small
  // underlying type; 7 in the table of seven articulations fails it.
  const auto index = static_cast<std::int64_t>(value);
  if (index < 0 || index >= static_cast<std::int64_t>(N)) return {};
  return std::string(names[static_cast<std::size_t>(index)]);
}

}  // namespace

std::string OrientationName(Orientation orientation) {
  return NameOf(kOrientationNames, orientation);
}

std::string HeadTypeName(HeadType headType) { return NameOf(kHeadTypeNames, headType); }

std::string ArticulationName(Articulation accent) { return NameOf(kArticulationNames, accent); }

Articulation ArticulationFromName(std::string_view name) {
  for (std::size_t i = 0; i < kArticulationNames.size(); ++i) {
    if (kArticulationNames[i] == name) return static_cast<Articulation>(i);
  }
  return Articulation::Invalid;
}

AccidentalCode AccidentalFromIndex(std::int32_t index) {
  // Index 0 is inside the table and gives kFromKey; only an index below 0 or above 5 gives kNone.
  if (index < 0 || index >= static_cast<std::int32_t>(kAccidentalsByIndex.size())) {
    return accidental::kNone;
  }
  return kAccidentalsByIndex[static_cast<std::size_t>(index)];
}

}  // namespace qv
