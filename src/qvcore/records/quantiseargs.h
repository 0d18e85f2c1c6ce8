#pragma once
// The "Quantise" dialog's record.

#include "qvcore/records/combodata.h"

namespace qv::records {

struct QuantiseArgs {
  bool adjustNotePosition = false;
  int noteLengthMode = 0;   // 0 "Leave alone", 1 "Round to nearest note", 2 "Use quantise value"
  ComboData quantiseValue;  // the note-duration names
};

}  // namespace qv::records
