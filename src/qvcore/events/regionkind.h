#pragma once
// The catalogue of region kinds: one row a kind with its file code, class code, class name,
// type text, its four display kinds (from the first, consecutive) and the display setting
// its pen width comes from. The abstract base has the first row.

#include <array>
#include <cstdint>
#include <string_view>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/displayobjecttype.h"

namespace qv {

// The four display kinds of a region, in the order of their codes.
enum class RegionPart : std::int32_t {
  Whole = 0,  // a region lying on one system
  Start = 1,  // the first part of a region ending on a later system
  End = 2,    // the last part of such a region
  To = 3,     // the end handle of a region lying on one system: never drawn
};

struct RegionKind {
  ObjectType objectType;
  ObjectClass objectClass;
  std::string_view className;
  std::string_view typeName;
  std::array<DisplayObjectType, 4> kinds;  // by RegionPart
  // The line-thickness setting; null for the multi-bar rest's fixed pen.
  std::int32_t records::DisplaySettings::*thickness;

  [[nodiscard]] constexpr DisplayObjectType Kind(RegionPart part) const {
    return kinds[static_cast<std::size_t>(part)];
  }
};

// The four consecutive kinds from the first.
[[nodiscard]] constexpr std::array<DisplayObjectType, 4> Kinds(DisplayObjectType first) {
  const auto code = static_cast<std::int32_t>(first);
  return {first, static_cast<DisplayObjectType>(code + 1), static_cast<DisplayObjectType>(code + 2),
          static_cast<DisplayObjectType>(code + 3)};
}

inline constexpr std::array kRegionKinds{
    RegionKind{ObjectType::Region,
               static_cast<ObjectClass>(0),
               "",
               "",
               {DisplayObjectType::Region, DisplayObjectType::RegionStart,
                DisplayObjectType::RegionEnd, DisplayObjectType::RegionTo},
               nullptr},
    RegionKind{ObjectType::PedalRegion, ObjectClass::PedalRegion, "PedalRegion", "Low Pedal",
               Kinds(DisplayObjectType::PedalRegion),
               &records::DisplaySettings::pedalRegionLineThickness},
    RegionKind{ObjectType::Crescendo, ObjectClass::CrescendoRegion, "CrescendoRegion", "Crescendo",
               Kinds(DisplayObjectType::CrescendoRegion),
               &records::DisplaySettings::crescendoLineThickness},
    RegionKind{ObjectType::Decrescendo, ObjectClass::DecrescendoRegion, "DecrescendoRegion",
               "Descrescendo", Kinds(DisplayObjectType::DecrescendoRegion),
               &records::DisplaySettings::diminuendoLineThickness},
    RegionKind{ObjectType::LowOctave, ObjectClass::LowOctaveRegion, "LowOctaveRegion", "Low Octave",
               Kinds(DisplayObjectType::LowOctaveRegion),
               &records::DisplaySettings::octaveRegionLineThickness},
    RegionKind{ObjectType::HighOctave, ObjectClass::HighOctaveRegion, "HighOctaveRegion",
               "High Octave", Kinds(DisplayObjectType::HighOctaveRegion),
               &records::DisplaySettings::octaveRegionLineThickness},
    RegionKind{ObjectType::RepeatRegion, ObjectClass::RepeatRegion, "RepeatRegion", "Repeat",
               Kinds(DisplayObjectType::RepeatRegion),
               &records::DisplaySettings::repeatRegionLineThickness},
    RegionKind{ObjectType::RepeatContinue, ObjectClass::RepeatContinue, "RepeatContinue",
               "Repeat Continue", Kinds(DisplayObjectType::RepeatContinue),
               &records::DisplaySettings::repeatContinueLineThickness},
    RegionKind{ObjectType::PedalUpRegion, ObjectClass::PedalUpRegion, "PedalUpRegion", "High Pedal",
               Kinds(DisplayObjectType::PedalUpRegion),
               &records::DisplaySettings::pedalRegionLineThickness},
    RegionKind{ObjectType::MultiBarRest, ObjectClass::MultiBarRestRegion, "MultiBarRestRegion",
               "Multibar Rest", Kinds(DisplayObjectType::MultiBarRestRegion), nullptr},
};

// The row of a file code; null for a code that is no region.
[[nodiscard]] const RegionKind* FindRegionKind(int objectType);
// The row whose four display kinds hold the kind, and which part it is; null when none does.
[[nodiscard]] const RegionKind* FindRegionKindOfDisplay(DisplayObjectType kind, RegionPart* part);

}  // namespace qv
