/*
 * Answers from the kept map if the list confirms the position; otherwise the map is rebuilt and
 * asked once more, so a track not in the list costs a full read each time.
 */
#include "qvcore/model/trackpositions.h"

namespace qv {

std::optional<std::size_t> TrackPositions::Find(const TrackList& tracks, const Track* track) {
  if (track == nullptr) return std::nullopt;
  if (const auto kept = Kept(tracks, track)) return kept;
  Read(tracks);
  return Kept(tracks, track);
}

std::optional<std::size_t> TrackPositions::Kept(const TrackList& tracks, const Track* track) const {
  const auto found = positions_.find(track);
  if (found == positions_.end() || found->second >= tracks.size() ||
      tracks[found->second].get() != track) {
    return std::nullopt;
  }
  return found->second;
}

void TrackPositions::Read(const TrackList& tracks) {
  positions_.clear();
  for (std::size_t position = 0; position < tracks.size(); ++position) {
    // Empty slots are skipped, and a track listed twice keeps its first position.
    if (tracks[position]) positions_.try_emplace(tracks[position].get(), position);
  }
}

}  // namespace qv
