#pragma once
// What the page window reads from the settings, each with the one default it falls back on
// when there is no record to read yet (no song, no configuration).

#include <string>

#include "qvcore/foundation/geometry.h"

namespace qv {

class ControlFlags;
class IQVContext;
class ISong;

// The faces of the primary and secondary music fonts ("Defaults.MusicFontName",
// "Defaults.MusicFontName2") and the grace-note size in percent ("Display.GraceFontSize").
struct MusicFontFaces {
  std::string primary;
  std::string secondary;
  int graceSize = 0;
  bool operator==(const MusicFontFaces&) const = default;
};
[[nodiscard]] MusicFontFaces MusicFontFacesOf(const ControlFlags& flags, const ISong* song);

// "Preferences.Scroller.Unit", ".Line" and ".Scroller.UseTrackMode".
struct ScrollerSettings {
  geom::Point<int> units;
  geom::Point<int> lines;
  bool trackMode = true;
  bool operator==(const ScrollerSettings&) const = default;
};
[[nodiscard]] ScrollerSettings ScrollerSettingsOf(const ControlFlags& flags);

// "Play.MinDisplayTrackerTickInterval"; its default also while the configuration is not loaded.
[[nodiscard]] int MinTrackerIntervalOf(const IQVContext& context);

// Whether the marker may step on from the current page: below "Limits.MaxNoOfPages".
[[nodiscard]] bool BelowPageLimit(int currentPage, const ControlFlags& flags);

}  // namespace qv
