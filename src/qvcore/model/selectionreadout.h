#pragma once
// The Edit Selected summary of a selection: for each property the ordered set of distinct
// values the selected objects hold. A set of one value is common to the whole selection.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace qv {

struct SelectionReadout {
  std::set<std::string> positions;  // one-based bar:beat:tick texts
  std::set<std::int32_t> velocities;
  std::set<std::int32_t> durations;  // ticks
  std::set<std::string> patchNames;
  std::set<std::string> trackNames;
  std::set<std::string> staveNames;
  std::set<std::string> channels;
  std::set<std::int32_t> midiPitches;
  std::set<std::pair<std::int32_t, std::int32_t>> spelledPitches;  // (stored pitch - 7, accidental)
  std::set<bool> headFlipped;
  std::set<std::int32_t> headTypes;
  std::set<std::int32_t> tripletFlags;
  std::set<std::int32_t> graceTypes;
  std::set<std::int32_t> orientations;
  std::set<std::int32_t> accents;
  std::set<std::string> xOffsets;
  std::set<std::int32_t> playStartOffsets;
  std::set<std::int32_t> playDurationOffsets;
  std::set<std::int32_t> keySigTypes;
};

}  // namespace qv
