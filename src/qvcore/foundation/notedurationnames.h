#pragma once
// The 21 named note durations shown in dialogs ("Crotchet", "Dotted Quaver", ...), in British
// or American English, with their lengths for one crotchet duration.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

class NoteDurationNames {
 public:
  struct Entry {
    std::string name;
    Tick duration = 0;
    bool operator==(const Entry&) const = default;
  };

  NoteDurationNames() = default;
  NoteDurationNames(Tick crotchet, std::vector<Entry> entries);

  [[nodiscard]] Tick GetCrotchetDuration() const { return crotchet_; }
  [[nodiscard]] const std::vector<Entry>& GetEntries() const { return entries_; }

  // True when an entry has exactly that name.
  [[nodiscard]] bool Contains(std::string_view name) const;
  // The duration of a name; 0 for an empty name or one not in the table.
  [[nodiscard]] Tick DurationOfName(std::string_view name) const;
  // The first name with exactly that duration; empty when none.
  [[nodiscard]] std::string NameOfDuration(Tick duration) const;
  // The duration rounded to the nearest plain, dotted or double-dotted note value;
  // 0 when the table is empty.
  [[nodiscard]] Tick QuantiseDuration(Tick duration) const;

 private:
  Tick crotchet_ = 0;
  std::vector<Entry> entries_;
};

// The language text that selects American names; any other text gives British names.
inline constexpr std::string_view kAmericanLanguage = "qvwusa";

// The table for a crotchet duration and a language (Preferences.Language).
[[nodiscard]] NoteDurationNames BuildNoteDurationNames(Tick crotchet, std::string_view language);

// The names of a table's entries in order; none without a table.
inline std::vector<std::string> NamesOf(const NoteDurationNames* table) {
  std::vector<std::string> names;
  if (table == nullptr) return names;
  for (const auto& entry : table->GetEntries()) names.push_back(entry.name);
  return names;
}

}  // namespace qv
