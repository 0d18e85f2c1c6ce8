#pragma once
// What a saved file holds, read by the engine's own readers: its notes as tick and pitch, how
// many objects of each kind it has, and the pages its print job counts on the page a started
// program uses.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv::test {

struct NoteAt {
  Tick tick = 0;
  int pitch = 0;
  auto operator<=>(const NoteAt&) const = default;
};

// The file's notes in list order; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::vector<NoteAt> SongNotes(const std::filesystem::path& file);

// How many objects of each kind ("Note", "Rest", "Tie", "Beam", "Lyric", ...) the file's
// note, extras and text lists hold; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::map<std::string, int> SongObjectCounts(const std::filesystem::path& file);

// The pages the print job counts for the file on an A4 page with 25 mm margins.
[[nodiscard]] int PrintedPageCount(const std::filesystem::path& file);

}  // namespace qv::test
