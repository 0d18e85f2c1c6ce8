/*
 * Builds the display settings from the configuration in one pass. A table lists the integer
 * settings with key, field and default, and Read copies each row into its field. The two settings
 * of other types are read by hand after the loop. The result is a new value, so nothing read
 * earlier carries over.
 */
#include "qvcore/records/displaysettings.h"

#include <array>

#include "qvcore/foundation/iconfig.h"

namespace qv::records {

namespace {

struct IntegerKey {
  const char* key;
  std::int32_t DisplaySettings::*field;
  // Used when the key is missing. It replaces the zero the struct starts with, so a default is
  // changed here and not in the header.
  std::int32_t defaultValue;
};

// The size must match the rows. More rows than 28 do not compile; fewer would leave a trailing
// entry with a null key and a null member pointer, which Read would then use.
constexpr std::array<IntegerKey, 28> kIntegerKeys{{
    {"Display.AllowDoubleDottedNotes", &DisplaySettings::allowDoubleDottedNotes, 1},
    {"Display.CrescendoLineThickness", &DisplaySettings::crescendoLineThickness, 2},
    {"Display.DiminuendoLineThickness", &DisplaySettings::diminuendoLineThickness, 2},
    {"Display.PedalRegionLineThickness", &DisplaySettings::pedalRegionLineThickness, 2},
    {"Display.OctaveRegionLineThickness", &DisplaySettings::octaveRegionLineThickness, 2},
    {"Display.RepeatRegionLineThickness", &DisplaySettings::repeatRegionLineThickness, 2},
    {"Display.RepeatContinueLineThickness", &DisplaySettings::repeatContinueLineThickness, 2},
    {"Display.OctaveRegionUse8va", &DisplaySettings::octaveRegionUse8va, 0},
    {"Display.CrescendoGap", &DisplaySettings::crescendoGap, 20},
    {"Display.DiminuendoGap", &DisplaySettings::diminuendoGap, 20},
    {"Display.MinimumZoom", &DisplaySettings::minimumZoom, 10},
    {"Display.MaximumZoom", &DisplaySettings::maximumZoom, 1000},
    {"Display.SquareTripletLineThickness", &DisplaySettings::squareTripletLineThickness, 1},
    {"Display.BarLineThickness", &DisplaySettings::barLineThickness, 2},
    {"Display.StaveLineThickness", &DisplaySettings::staveLineThickness, 1},
    {"Display.LedgerLineThickness", &DisplaySettings::ledgerLineThickness, 1},
    {"Display.StemLineThickness", &DisplaySettings::stemLineThickness, 1},
    {"Display.SpaceAfterBarLine", &DisplaySettings::spaceAfterBarLine, 50},
    {"Display.SpaceBeforeBarLine", &DisplaySettings::spaceBeforeBarLine, 25},
    {"Display.DefaultBeamExtension", &DisplaySettings::defaultBeamExtension, 8},
    {"Display.MinBeamExtension", &DisplaySettings::minBeamExtension, 6},
    {"Display.MaxBeamExtension", &DisplaySettings::maxBeamExtension, 20},
    {"Display.CurveAccuracy", &DisplaySettings::curveAccuracy, 64},
    {"Display.MinimumRegionSpan", &DisplaySettings::minimumRegionSpan, 96},
    {"Display.MidiEvents", &DisplaySettings::midiEvents, -1},
    {"Display.LayoutMarks", &DisplaySettings::layoutMarks, 1},
    {"Display.UseSquareTriplets", &DisplaySettings::useSquareTriplets, 0},
    {"Display.CancelKeySignatures", &DisplaySettings::cancelKeySignatures, 0},
}};

}  // namespace

DisplaySettings DisplaySettings::Read(const IConfig& config) {
  DisplaySettings settings;
  for (const auto& [key, field, defaultValue] : kIntegerKeys) {
    // Without a stored "Display.MaximumZoom", for example, maximumZoom becomes 1000.
    settings.*field = config.GetInt32(key, defaultValue);
  }
  settings.useOldFonts = config.GetBool("Display.UseOldFonts", false);
  // The empty default keeps a missing key apart from a stored false.
  settings.showTabBodies = config.GetTribool("Display.ShowTabBodies", std::nullopt);
  return settings;
}

}  // namespace qv::records
