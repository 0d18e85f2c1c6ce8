#pragma once
// The last values of the Select dialog, kept by the context for the rest of the run. The
// leading part of the dialog's argument record; texts no box fills are copied with the rest.

#include <array>
#include <string>

namespace qv::records {

struct SelectFilterSettings {
  std::string lowBeat;   // "Beat": "Lowest"
  std::string highBeat;  // "Beat": "Highest"
  std::array<std::string, 2> lowBeatExtras;
  int lowAccidental = 0;  // "Lowest": Fl, Sh, Nat, Dbl Fl, Dbl Sh
  std::array<std::string, 3> lowPitchExtras;
  int highAccidental = 0;  // "Highest": the same buttons
  std::array<std::string, 5> highPitchExtras;
  bool addToExistingSelection = false;

  bool operator==(const SelectFilterSettings&) const = default;
};

}  // namespace qv::records
