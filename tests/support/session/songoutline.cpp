/*
 * Gathers what a saved file holds into one value that compares with ==, and prints a short summary
 * of it. ReadSongOutline reads the file three times, once itself and once each through SongNotes
 * and SongObjectCounts, so the file must not change until it returns.
 */
#include "support/session/songoutline.h"

#include <stdexcept>

#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "support/printedscore.h"

namespace qv::test {

SongOutline ReadSongOutline(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  const auto song = score.Context().GetSong();
  SongOutline outline{SongNotes(file), SongObjectCounts(file), {}, {}};
  for (const auto& stave : song->GetStaves()) outline.staves.push_back(stave->GetName());
  for (const auto& track : song->GetTracks()) outline.tracks.push_back(track->GetName());
  return outline;
}

void PrintTo(const SongOutline& outline, std::ostream* out) {
  *out << outline.notes.size() << " notes;";
  // The map runs in name order, so equal counts print alike.
  for (const auto& [kind, count] : outline.counts) *out << ' ' << kind << ' ' << count;
  *out << "; staves";
  for (const auto& name : outline.staves) *out << " \"" << name << '"';
  *out << "; tracks";
  for (const auto& name : outline.tracks) *out << " \"" << name << '"';
}

}  // namespace qv::test
