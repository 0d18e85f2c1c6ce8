#pragma once
// What the notes of a track sound, an accidental earlier in the bar counted.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

class ISong;
class Track;

namespace bl::ObjectListUtils {

// Sounding pitches of the notes on this very track (empty: notes without a track): the key
// each sounds (SoundingKeys) with the track's pitch offset.
[[nodiscard]] std::vector<int> CollectSoundingPitches(const ISong& song,
                                                      const std::shared_ptr<Track>& track);
// Highest and lowest sounding pitch of the track's notes; none when it has no note.
[[nodiscard]] std::optional<std::pair<int, int>> PitchRange(const ISong& song,
                                                            const std::shared_ptr<Track>& track);

}  // namespace bl::ObjectListUtils
}  // namespace qv
