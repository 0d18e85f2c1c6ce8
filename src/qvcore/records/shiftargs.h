#pragma once
// The "Shift" dialog's record: bars and beats to move by, either sign.

namespace qv::records {

struct ShiftArgs {
  int bars = 0;
  int beats = 0;
};

}  // namespace qv::records
