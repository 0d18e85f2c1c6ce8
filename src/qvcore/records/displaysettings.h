#pragma once
// Line thicknesses, gaps, zoom limits and drawing switches of the score view, read from the
// Display.* settings at start-up. Zero until then.

#include <cstdint>
#include <optional>

namespace qv {
class IConfig;
}  // namespace qv

namespace qv::records {

struct DisplaySettings {
  std::int32_t allowDoubleDottedNotes = 0;
  std::int32_t crescendoLineThickness = 0;
  std::int32_t diminuendoLineThickness = 0;
  std::int32_t pedalRegionLineThickness = 0;
  std::int32_t octaveRegionLineThickness = 0;
  std::int32_t repeatRegionLineThickness = 0;
  std::int32_t repeatContinueLineThickness = 0;
  std::int32_t octaveRegionUse8va = 0;
  std::int32_t crescendoGap = 0;
  std::int32_t diminuendoGap = 0;
  std::int32_t minimumZoom = 0;  // percent
  std::int32_t maximumZoom = 0;  // percent
  std::int32_t squareTripletLineThickness = 0;
  std::int32_t barLineThickness = 0;
  std::int32_t staveLineThickness = 0;
  std::int32_t ledgerLineThickness = 0;
  std::int32_t stemLineThickness = 0;
  std::int32_t spaceAfterBarLine = 0;
  std::int32_t spaceBeforeBarLine = 0;
  std::int32_t defaultBeamExtension = 0;
  std::int32_t minBeamExtension = 0;
  std::int32_t maxBeamExtension = 0;
  std::int32_t curveAccuracy = 0;
  std::int32_t minimumRegionSpan = 0;
  std::int32_t midiEvents = 0;
  std::int32_t layoutMarks = 0;
  std::int32_t useSquareTriplets = 0;
  std::int32_t cancelKeySignatures = 0;
  bool useOldFonts = false;
  std::optional<bool> showTabBodies;

  bool operator==(const DisplaySettings&) const = default;

  // Every field from its "Display.*" key, with the key's default where the key is missing.
  [[nodiscard]] static DisplaySettings Read(const IConfig& config);
};

}  // namespace qv::records
