#pragma once
// What the "Time Signature" dialog edits.

namespace qv::dlg {

struct TimeSigArgs {
  int numerator = 4;
  int denominator = 4;
};

}  // namespace qv::dlg
