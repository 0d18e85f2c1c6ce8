#pragma once
// What a score or MIDI file read gives back: the song, what was made by kind and, when the read
// failed or stopped early, why.
//
//   const io::ReadResult read = reader->LoadFile(path, factory, 0, 0, false, nullptr);
//   if (read.Succeeded()) TakeSong(read.song);
//   else if (read.error) Tell(read.error->kind, read.error->description);

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "qvcore/foundation/error.h"

namespace qv {
class ISong;
}  // namespace qv

namespace qv::io {

// What a read made, by kind ("Note", "Track", "Stave", ...).
using ReadCounts = std::map<std::string, std::uint64_t>;

struct ReadResult {
  // The song read. A score file that stops at damage past its header still gives the song of
  // what came before the damage (with the error); a failed MIDI import gives none.
  std::shared_ptr<ISong> song;
  ReadCounts counts;
  // Why the read failed or stopped early; empty when the whole file was read.
  std::optional<Error> error;

  // The whole file was read into a song.
  [[nodiscard]] bool Succeeded() const { return !error && song != nullptr; }
};

}  // namespace qv::io
