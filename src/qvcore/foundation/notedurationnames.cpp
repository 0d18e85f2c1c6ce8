/*
 * Scales a fixed list of note names and crotchet fractions to one crotchet length in one language,
 * then answers look-ups on the result. BuildNoteDurationNames does the scaling once; the finished
 * object is searched from front to back by name or by duration. Quantising does not use the names:
 * it goes through the shared table of double-dotted note values.
 */
#include "qvcore/foundation/notedurationnames.h"

#include <algorithm>
#include <array>

#include "qvcore/foundation/notevalues.h"

namespace qv {
namespace {

// Duration = crotchet × numerator / denominator, integer division.
struct NameRow {
  std::string_view british;
  std::string_view american;
  Tick numerator;
  Tick denominator;
};

constexpr std::array<NameRow, 21> kNameRows{{
    {"Hemidemisemiquaver", "Sixty-fourth Note", 1, 16},
    {"Demisemiquaver", "Thirty-second Note", 1, 8},
    {"Dotted Demisemiquaver", "Dotted Thirty-second Note", 3, 16},
    {"Semiquaver", "Sixteenth Note", 1, 4},
    {"Dotted Semiquaver", "Dotted Sixteenth Note", 3, 8},
    {"Double-dotted Semiquaver", "Double-dotted Sixteenth Note", 7, 16},
    {"Quaver", "Eighth Note", 1, 2},
    {"Dotted Quaver", "Dotted Eighth Note", 3, 4},
    {"Double-dotted Quaver", "Double-dotted Eighth Note", 7, 8},
    {"Crotchet", "Quarter Note", 1, 1},
    {"Dotted Crotchet", "Dotted Quarter Note", 3, 2},
    {"Double-dotted Crotchet", "Double-dotted Quarter Note", 7, 4},
    {"Minim", "Half Note", 2, 1},
    {"Dotted Minim", "Dotted Half Note", 3, 1},
    {"Double-dotted Minim", "Doubled-dotted Half Note", 7, 2},
    {"Semibreve", "Whole Note", 4, 1},
    {"Dotted Semibreve", "Dotted Whole Note", 6, 1},
    {"Double-dotted Semibreve", "Double-dotted Whole Note", 7, 1},
    {"Breve", "Double Whole Note", 8, 1},
    {"Dotted Breve", "Dotted Double Whole Note", 12, 1},
    {"Double-dotted Breve", "Double-dotted Double Whole Note", 14, 1},
}};

}  // namespace

NoteDurationNames::NoteDurationNames(Tick crotchet, std::vector<Entry> entries)
    : crotchet_(crotchet), entries_(std::move(entries)) {}

bool NoteDurationNames::Contains(std::string_view name) const {
  return std::ranges::any_of(entries_, [name](const Entry& e) { return e.name == name; });
}

// The answer is also 0 for a known name whose length was cut to 0 by the integer division;
// Contains tells the two cases apart.
Tick NoteDurationNames::DurationOfName(std::string_view name) const {
  if (name.empty()) return 0;
  const auto found = std::ranges::find(entries_, name, &Entry::name);
  return found == entries_.end() ? 0 : found->duration;
}

// Short crotchets make rows collide: at 4 ticks the first three rows all become 0, so 0 is named
// "Hemidemisemiquaver".
std::string NoteDurationNames::NameOfDuration(Tick duration) const {
  const auto found = std::ranges::find(entries_, duration, &Entry::duration);
  return found == entries_.end() ? std::string() : found->name;
}

// With a crotchet of 480, 350 ticks scale to 46, the nearest row is 48, and the result is 360.
// Rows 6, 7 and 14 have no counterpart in kNameRows, so NameOfDuration can be empty for a
// quantised length.
Tick NoteDurationNames::QuantiseDuration(Tick duration) const {
  if (entries_.empty() || crotchet_ <= 0) return 0;
  const std::int64_t scaled = static_cast<std::int64_t>(duration) * 64 / crotchet_;
  const std::int64_t length = NearestTableLength(GetDoubleDottedDurationTable(), scaled);
  return static_cast<Tick>(crotchet_ * length / 64);
}

NoteDurationNames BuildNoteDurationNames(Tick crotchet, std::string_view language) {
  const bool american = language == kAmericanLanguage;
  std::vector<NoteDurationNames::Entry> entries;
  entries.reserve(kNameRows.size());
  for (const NameRow& row : kNameRows) {
    // Multiplying before dividing loses less: 100 * 7 / 8 gives 87, while 100 / 8 * 7 would give
    // 84.
    entries.push_back({std::string(american ? row.american : row.british),
                       crotchet * row.numerator / row.denominator});
  }
  return NoteDurationNames(crotchet, std::move(entries));
}

}  // namespace qv
