#pragma once
// What a saved file holds, read back by the engine, in a form two saves compare by: its notes,
// how many objects of each kind it has, and its staves and tracks by name, in order.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/session/songnotes.h"

namespace qv::test {

struct SongOutline {
  std::vector<NoteAt> notes;
  std::map<std::string, int> counts;
  std::vector<std::string> staves;
  std::vector<std::string> tracks;
  bool operator==(const SongOutline&) const = default;
};

// Throws std::runtime_error when the file cannot be read.
[[nodiscard]] SongOutline ReadSongOutline(const std::filesystem::path& file);

// The object counts, staves and tracks (not every note), for a failure message.
void PrintTo(const SongOutline& outline, std::ostream* out);

}  // namespace qv::test
