#pragma once
// The "Select" dialog's record: the remembered texts and choices, then its ten drop-down
// lists in the order the dialog shows them.

#include "qvcore/dlg/comboboxdata.h"
#include "qvcore/dlg/selectfiltersettings.h"

namespace qv::dlg {

inline constexpr const char* kAllValues = "[all]";

struct SelectArgs {
  SelectFilterSettings settings;
  ComboBoxData lowOctave;
  ComboBoxData lowPitch;
  ComboBoxData lowMidi;
  ComboBoxData highOctave;
  ComboBoxData highPitch;
  ComboBoxData highMidi;
  ComboBoxData duration;
  ComboBoxData patch;
  ComboBoxData tracks;
  ComboBoxData staves;
};

}  // namespace qv::dlg
