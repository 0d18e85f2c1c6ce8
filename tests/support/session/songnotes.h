#pragma once
// What a saved file holds, read by the engine's own readers: its notes as tick and pitch, and
// the pages its print job counts on the page a started program uses.

#include <filesystem>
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

// The pages the print job counts for the file on an A4 page with 25 mm margins.
[[nodiscard]] int PrintedPageCount(const std::filesystem::path& file);

}  // namespace qv::test
