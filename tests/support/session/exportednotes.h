#pragma once
// The notes of a standard MIDI file as its bytes hold them, read without the engine: each
// note-on with a velocity above 0 paired with the first note-off (or note-on of velocity 0) of
// its channel and key after it; and its tempo changes. Times are in the file's ticks.

#include <filesystem>
#include <ostream>
#include <vector>

namespace qv::test {

struct ExportedNote {
  long onset = 0;
  int key = 0;
  long length = 0;  // -1: never ended
  int velocity = 0;
  int channel = 0;
  auto operator<=>(const ExportedNote&) const = default;
};

void PrintTo(const ExportedNote& note, std::ostream* out);

// A tempo meta event: where it stands and its microseconds per crotchet.
struct ExportedTempo {
  long tick = 0;
  long microseconds = 0;
  auto operator<=>(const ExportedTempo&) const = default;
};

void PrintTo(const ExportedTempo& tempo, std::ostream* out);

struct ExportedNotes {
  int ticksPerCrotchet = 0;
  std::vector<ExportedNote> notes;    // by onset, then key
  std::vector<ExportedTempo> tempos;  // by tick, each track's in file order
};

// Throws std::runtime_error when the file is not a standard MIDI file or is cut short.
[[nodiscard]] ExportedNotes ReadExportedNotes(const std::filesystem::path& file);

}  // namespace qv::test
