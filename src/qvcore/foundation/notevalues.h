#pragma once
// Note values (crotchet, quaver, ...) with their lengths, and the look-up that turns a
// duration in ticks back into the nearest note value with dots.

#include <cstdint>
#include <map>
#include <string>

#include "qvcore/foundation/types.h"

namespace qv {

enum class NoteType : std::int32_t {
  HemiDemiSemiQuaver = 0,
  DemiSemiQuaver = 1,
  SemiQuaver = 2,
  Quaver = 3,
  Crotchet = 4,
  Minim = 5,
  Semibreve = 6,
  Breve = 7,
  Invalid = 8,
};

// Note values drawn without a stem.
inline bool IsWhole(NoteType type) {
  return type == NoteType::Semibreve || type == NoteType::Breve;
}

// Note values drawn with a flag off a beam.
inline bool IsFlagged(NoteType type) {
  return static_cast<int>(type) <= static_cast<int>(NoteType::Quaver);
}

// A note value with 0, 1 or 2 dots.
struct DottedNoteType {
  std::int32_t dots = 0;
  NoteType noteType = NoteType::HemiDemiSemiQuaver;
  bool operator==(const DottedNoteType&) const = default;
};

// Length in 64ths of a crotchet -> the dotted note value of that length.
using DurationTable = std::map<std::int32_t, DottedNoteType>;

// "HemiDemiSemiQuaver" .. "Breve", "Invalid"; other values give an empty text.
[[nodiscard]] std::string NoteTypeName(NoteType noteType);

// Length in 64ths of a crotchet (crotchet 64); 0 for Invalid and unknown values.
[[nodiscard]] std::int32_t GetNoteTypeLength(NoteType noteType);

// Plain and single-dotted values (16 rows); built once, shared by every caller.
[[nodiscard]] const DurationTable& GetDottedDurationTable();
// Plain, dotted and double-dotted values (24 rows); built once, shared by every caller.
[[nodiscard]] const DurationTable& GetDoubleDottedDurationTable();

// The table row nearest to a length in 64ths of a crotchet; halfway goes to the longer row.
// Lengths below the table give its first row, lengths beyond it its last row.
[[nodiscard]] DottedNoteType NearestTableEntry(const DurationTable& table, std::int64_t scaled);
[[nodiscard]] std::int32_t NearestTableLength(const DurationTable& table, std::int64_t scaled);

// The nearest dotted note value of `duration` ticks when a crotchet lasts `crotchet` ticks.
// A crotchet of 0 or less has no scale; the shortest row is answered.
[[nodiscard]] DottedNoteType FindNoteTypeForDuration(const DurationTable& table, Tick crotchet,
                                                     Tick duration);

// Beam lines drawn for a note value: 4 for a hemidemisemiquaver down to 1 for a quaver.
[[nodiscard]] std::int32_t BeamCountForNoteType(NoteType noteType);

}  // namespace qv
