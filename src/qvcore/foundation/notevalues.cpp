/*
 * Keeps the name, length and beam count of each note value in one array and derives sorted length
 * tables from it. A duration is first scaled to 64ths of a crotchet, then matched to the closest
 * key of such a table. The public functions deal with empty tables and unknown values before they
 * reach the shared helpers.
 */
#include "qvcore/foundation/notevalues.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace qv {
namespace {

struct NoteTypeRow {
  std::string_view name;
  std::int32_t length;
  std::int32_t beams;
};

// A row's position is the numeric value of its NoteType; FindRow and BuildTable both index by it,
// so the order must follow the enum.
constexpr std::array<NoteTypeRow, 9> kNoteTypes{{
    {"HemiDemiSemiQuaver", 4, 4},
    {"DemiSemiQuaver", 8, 3},
    {"SemiQuaver", 16, 2},
    {"Quaver", 32, 1},
    {"Crotchet", 64, 0},
    {"Minim", 128, 0},
    {"Semibreve", 256, 0},
    {"Breve", 512, 0},
    {"Invalid", 0, 0},
}};

const NoteTypeRow* FindRow(NoteType noteType) {
  const auto index = static_cast<std::int32_t>(noteType);
  if (index < 0 || index >= static_cast<std::int32_t>(kNoteTypes.size())) return nullptr;
  return &kNoteTypes[static_cast<std::size_t>(index)];
}

DurationTable BuildTable(std::int32_t maxDots) {
  DurationTable table;
  // Stopping at Breve keeps the zero length of Invalid out of the table, where very short
  // durations would match it.
  for (std::int32_t value = 0; value <= static_cast<std::int32_t>(NoteType::Breve); ++value) {
    const std::int32_t plain = kNoteTypes[static_cast<std::size_t>(value)].length;
    // One dot adds a half, two add three quarters: 64 gives 96 and 112. All stay below the next
    // plain value, 128, so no key occurs twice.
    const std::array<std::int32_t, 3> dotted{plain, plain * 3 / 2, plain * 7 / 4};
    for (std::int32_t dots = 0; dots <= maxDots; ++dots) {
      table.emplace(dotted[static_cast<std::size_t>(dots)],
                    DottedNoteType{dots, static_cast<NoteType>(value)});
    }
  }
  return table;
}

// The table must not be empty. Keys are 32-bit, so the length is clamped first; a plain cast could
// wrap a huge length onto a small key.
DurationTable::const_iterator NearestRow(const DurationTable& table, std::int64_t scaled) {
  auto larger = table.lower_bound(
      static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX)));
  if (larger == table.end()) return std::prev(table.end());
  if (larger->first == scaled || larger == table.begin()) return larger;
  const auto smaller = std::prev(larger);
  // The strict comparison sends ties to the longer row: between 32 and 48, 39 gives 32 but 40
  // gives 48.
  return (scaled - smaller->first < larger->first - scaled) ? smaller : larger;
}

}  // namespace

std::string NoteTypeName(NoteType noteType) {
  const NoteTypeRow* row = FindRow(noteType);
  return row ? std::string(row->name) : std::string();
}

std::int32_t GetNoteTypeLength(NoteType noteType) {
  const NoteTypeRow* row = FindRow(noteType);
  return row ? row->length : 0;
}

const DurationTable& GetDottedDurationTable() {
  static const DurationTable table = BuildTable(1);
  return table;
}

const DurationTable& GetDoubleDottedDurationTable() {
  static const DurationTable table = BuildTable(2);
  return table;
}

DottedNoteType NearestTableEntry(const DurationTable& table, std::int64_t scaled) {
  if (table.empty()) return {};
  return NearestRow(table, scaled)->second;
}

std::int32_t NearestTableLength(const DurationTable& table, std::int64_t scaled) {
  if (table.empty()) return 0;
  return NearestRow(table, scaled)->first;
}

DottedNoteType FindNoteTypeForDuration(const DurationTable& table, Tick crotchet, Tick duration) {
  if (table.empty()) return {};
  if (crotchet <= 0) return table.begin()->second;
  // Widened to 64 bits before the multiplication. With a crotchet of 480, 700 ticks become 93,
  // nearest to 96, a dotted crotchet.
  const std::int64_t scaled = static_cast<std::int64_t>(duration) * 64 / crotchet;
  return NearestTableEntry(table, scaled);
}

std::int32_t BeamCountForNoteType(NoteType noteType) {
  const NoteTypeRow* row = FindRow(noteType);
  return row ? row->beams : 0;
}

}  // namespace qv
