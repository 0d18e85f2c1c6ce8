#pragma once
// What a saved file holds, read by the engine's own readers: its notes as tick and pitch (or
// track, tick and MIDI key), how
// many objects of each kind it has, and the pages its print job counts on the page a started
// program uses.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv::test {

// MIDI keys the sessions write and read back.
inline constexpr int kMidiA4 = 69, kMidiB4 = 71, kMidiC5 = 72, kMidiD5 = 74, kMidiE5 = 76;

struct NoteAt {
  Tick tick = 0;
  int pitch = 0;
  auto operator<=>(const NoteAt&) const = default;
};

// The file's notes in list order; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::vector<NoteAt> SongNotes(const std::filesystem::path& file);

// A note as it sounds: its track's name, tick and the MIDI key the player gives it (the
// accidental written earlier in its bar counts). Continued tied notes are not counted.
struct NoteOnTrack {
  std::string track;
  Tick tick = 0;
  int key = 0;
  auto operator<=>(const NoteOnTrack&) const = default;
};

void PrintTo(const NoteOnTrack& note, std::ostream* out);

// The file's notes by track, tick and key, sorted; throws std::runtime_error when the file
// cannot be read.
[[nodiscard]] std::vector<NoteOnTrack> SongNotesByTrack(const std::filesystem::path& file);

// The ticks of the file's rests, in list order; throws std::runtime_error when the file cannot
// be read.
[[nodiscard]] std::vector<Tick> SongRestTicks(const std::filesystem::path& file);

// A rest as a saved file holds it: its tick and rest symbol.
struct RestAt {
  Tick tick = 0;
  int symbol = 0;
  auto operator<=>(const RestAt&) const = default;
};

void PrintTo(const RestAt& rest, std::ostream* out);

// The file's rests, sorted; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::vector<RestAt> SongRests(const std::filesystem::path& file);

// How many objects of each kind ("Note", "Rest", "Tie", "Beam", "Lyric", ...) the file's
// note, extras and text lists hold; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::map<std::string, int> SongObjectCounts(const std::filesystem::path& file);

// The ticks of the file's rests, in list order; throws std::runtime_error when the file cannot
// be read.
[[nodiscard]] std::vector<Tick> SongRestTicks(const std::filesystem::path& file);

// How many objects of each kind (time signatures, repeat marks, ...) the file's global list
// holds; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::map<std::string, int> SongGlobalCounts(const std::filesystem::path& file);

// The pages the print job counts for the file on an A4 page with 25 mm margins.
[[nodiscard]] int PrintedPageCount(const std::filesystem::path& file);

}  // namespace qv::test
