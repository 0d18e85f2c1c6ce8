#pragma once
// The "Select" dialog's record: the remembered texts and choices, then its ten drop-down
// lists in the order the dialog shows them.

#include "qvcore/records/combodata.h"
#include "qvcore/records/selectfiltersettings.h"

namespace qv::records {

inline constexpr const char* kAllValues = "[all]";

struct SelectArgs {
  records::SelectFilterSettings settings;
  ComboData lowOctave;
  ComboData lowPitch;
  ComboData lowMidi;
  ComboData highOctave;
  ComboData highPitch;
  ComboData highMidi;
  ComboData duration;
  ComboData patch;
  ComboData tracks;
  ComboData staves;
};

}  // namespace qv::records
