/*
 * Moves one filter between memory and its three configuration keys. Reading hands the text of a
 * default-built Filter to the lookup as the fallback, so stored and default texts go through the
 * same parser. Both directions build their keys with one helper and so agree on the spelling.
 */
#include "qvcore/foundation/filter.h"

#include "qvcore/foundation/iconfig.h"

namespace qv {
namespace {

// std::bitset takes the last character as bit 0, so the two zeros ending the text clear
// UseCurrentTrack and UseCurrentStave.
Filter::Flags DefaultFlags() { return Filter::Flags{std::string(kDefaultFilterFlags)}; }

Filter::Controllers DefaultControllers() {
  Filter::Controllers controllers;
  for (std::size_t i = 0; i < Filter::kControllerCount / 2; ++i) controllers.set(i);
  return controllers;
}

std::string FilterKey(const std::string& setName, const char* field) {
  return "Filters." + setName + "." + field;
}

}  // namespace

Filter::Filter()
    : overrideControlChange(true), flags(DefaultFlags()), controlChanges(DefaultControllers()) {}

Filter::Filter(std::optional<bool> overrideControlChange, const Flags& flags,
               const Controllers& controlChanges)
    : overrideControlChange(overrideControlChange), flags(flags), controlChanges(controlChanges) {}

Expected<Filter> ReadFilter(const IConfig& config, const std::string& setName) {
  const Filter defaults;
  const auto flags = ParseBitText<Filter::kFlagCount>(
      config.GetString(FilterKey(setName, "Flags"), defaults.flags.to_string()));
  // The first bad text ends the read, so an error here hides one in ControlChanges.
  if (!flags) return std::unexpected(flags.error());
  const auto controllers = ParseBitText<Filter::kControllerCount>(
      config.GetString(FilterKey(setName, "ControlChanges"), defaults.controlChanges.to_string()));
  if (!controllers) return std::unexpected(controllers.error());
  return Filter{config.GetTribool(FilterKey(setName, "OverrideControlChange"), true), *flags,
                *controllers};
}

void WriteFilter(IConfig& config, const std::string& setName, const Filter& filter) {
  config.SetTribool(FilterKey(setName, "OverrideControlChange"), filter.overrideControlChange);
  config.SetString(FilterKey(setName, "Flags"), filter.flags.to_string());
  config.SetString(FilterKey(setName, "ControlChanges"), filter.controlChanges.to_string());
}

}  // namespace qv
