#pragma once
// What the "Time Signature" dialog edits.

namespace qv::dlg {

struct TimeSigArgs {
  int numerator = 4;
  int denominator = 4;

  bool operator==(const TimeSigArgs&) const = default;
};

}  // namespace qv::dlg
