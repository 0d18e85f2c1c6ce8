#pragma once
// What the "Time Signature" dialog edits.

namespace qv::records {

struct TimeSigArgs {
  int numerator = 4;
  int denominator = 4;

  bool operator==(const TimeSigArgs&) const = default;
};

}  // namespace qv::records
