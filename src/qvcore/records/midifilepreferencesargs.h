#pragma once
// The MIDI File Preferences dialog's record: how a MIDI file read later is put on staves.

#include <cstdint>

namespace qv::records {

struct MidiFilePreferencesArgs {
  // The choices of the group "Change Stave to Bass".
  enum BassChoice : std::int32_t { kByTrackName = 0, kByAveragePitch = 1, kLeaveAlone = 2 };

  bool createMultipleStaves = false;
  bool patchesFromText = false;
  std::int32_t bassChoice = kLeaveAlone;

  bool operator==(const MidiFilePreferencesArgs&) const = default;
};

}  // namespace qv::records
