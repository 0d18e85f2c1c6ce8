#pragma once
// The Edit Selected Notes dialog's record made from the selection's summary: every list shows
// the value all selected notes share, or "[multiple]" (added to the list) when they differ.

#include <string>
#include <vector>

#include "qvcore/records/editselecteddlgargs.h"

namespace qv {
class NoteDurationNames;
struct SelectionReadout;
}  // namespace qv

namespace qv::dlg {

// Names are in song order; drum names in MIDI order (an empty name shows as its number).
[[nodiscard]] records::EditSelectedDlgArgs MakeEditSelectedArgs(
    const SelectionReadout& readout, const NoteDurationNames* durations,
    const std::vector<std::string>& drums, const std::vector<std::string>& patches,
    const std::vector<std::string>& tracks, const std::vector<std::string>& staves);

// The radio index (None, Sharp, Flat, Natural, Double Sharp, Double Flat) of an accidental
// code, and back; an unknown code is None.
[[nodiscard]] int AccidentalIndexOfCode(int code);
[[nodiscard]] int AccidentalCodeOfIndex(int index);

}  // namespace qv::dlg
